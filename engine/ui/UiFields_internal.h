#pragma once
// Inside the interface module: enumerations read from scene data are numbers, and a number
// outside the enumeration is reported (object path and field) and replaced by the default
// instead of reaching a switch that does not expect it.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::detail {

template <class Enum>
void OptionalEnum(FieldVisitor& f, const Component& owner, const char* field, Enum& value,
                  Enum last, Enum fallback) {
    f.Optional(field, value);
    if (!f.IsReading()) return;
    const int raw = static_cast<int>(value);
    if (raw >= 0 && raw <= static_cast<int>(last)) return;
    LogError("%s: field %s is %d, which is not one of 0..%d; using %d",
             owner.gameObject ? owner.gameObject->Path().c_str() : "?", field, raw,
             static_cast<int>(last), static_cast<int>(fallback));
    value = fallback;
}

}  // namespace engine::detail
