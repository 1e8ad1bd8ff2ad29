/*
 * Lists the fixture types' enum values, members and methods for the reflection macros, with Probe
 * declared as derived from Base.
 */
#include "Fixtures.h"

#include "engine/reflect/Reflect.h"

using fixture::Base;
using fixture::Kind;
using fixture::Probe;
using fixture::Stop;

QM_ENUM(Kind, Water, Lava, Gold)
QM_STRUCT(Stop, at, wait, marker)
QM_FIELDS(Base, baseValue, anchor)
QM_FIELDS_DERIVED(Probe, Base, flag, count, speed, label, from, to, tint, kind, other, partner, targets, stops, clip, onTap)
QM_METHODS(Probe, Hit, Add, Say)
