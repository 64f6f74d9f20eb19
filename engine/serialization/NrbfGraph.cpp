/*
 * Supplies what the record format needs apart from a stream: printable names for its codes, small
 * constructors for member types and values, ways to build and query a Graph, and the primitive,
 * character and text helpers that the reader relies on. Building goes from the leaves up: an Add
 * call appends to the graph and returns a class index or a reference Value, which the caller
 * stores in the object that holds it. Find and Member go the other way, from a Value or a member
 * name to a pointer, with nullptr where nothing fits. The internal functions keep no state.
 */
#include <bit>
#include <cinttypes>
#include <cstdio>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/Nrbf_internal.h"

namespace engine::nrbf {

// The switch has no default label, so a compiler can warn when an enumerator is added without a
// name here. The line after it answers for a value outside the enumeration, which a cast from a
// raw byte can produce: 18 gives "unknown record".
const char* RecordTypeName(RecordType type) {
    switch (type) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    return "unknown record";
}

// Besides printing these names, ReadRaw passes them on as the description of the bytes it is
// reading, so they have to stay string literals that outlive the call.
const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "unknown primitive";
}

const char* BinaryTypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "unknown binary type";
}

// The reader puts this name after an article chosen by its first letter, as in "a Single array
// cannot have rank 2".
const char* ArrayShapeName(ArrayShape shape) {
    switch (shape) {
        case ArrayShape::Single:
            return "Single";
        case ArrayShape::Jagged:
            return "Jagged";
        case ArrayShape::Rectangular:
            return "Rectangular";
        case ArrayShape::SingleOffset:
            return "SingleOffset";
        case ArrayShape::JaggedOffset:
            return "JaggedOffset";
        case ArrayShape::RectangularOffset:
            return "RectangularOffset";
    }
    return "unknown shape";
}

// className and libraryName stay empty. The defaulted operator== compares every field, so a stray
// name here would make two equal primitive types differ.
MemberType MemberType::Primitive(PrimitiveType type) {
    MemberType result;
    result.binaryType = BinaryType::Primitive;
    result.primitiveType = type;
    return result;
}

MemberType MemberType::String() {
    MemberType result;
    result.binaryType = BinaryType::String;
    return result;
}

MemberType MemberType::SystemClass(std::string className) {
    MemberType result;
    result.binaryType = BinaryType::SystemClass;
    result.className = std::move(className);
    return result;
}

// Both strings are taken by value and moved into place, so a caller that passes temporaries pays
// for no copy.
MemberType MemberType::Class(std::string className, std::string libraryName) {
    MemberType result;
    result.binaryType = BinaryType::Class;
    result.className = std::move(className);
    result.libraryName = std::move(libraryName);
    return result;
}

// A linear search that returns the first match. The reader refuses a layout with two members of
// one name, so for a layout it has read the match is also the only one.
int ClassInfo::MemberIndex(std::string_view memberName) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == memberName) return static_cast<int>(i);
    }
    return -1;
}

Value Value::Reference(std::uint32_t objectIndex) {
    Value value;
    value.kind = Kind::Reference;
    value.object = objectIndex;
    return value;
}

Value Value::Primitive(PrimitiveType type, std::uint64_t bits) {
    Value value;
    value.kind = Kind::Primitive;
    value.type = type;
    value.bits = bits;
    return value;
}

// Widening through std::int64_t copies the sign into the upper half: -1 becomes 64 set bits and
// AsSigned() gives -1 back. Going through an unsigned 32-bit type would store 0xFFFFFFFF and read
// back as 4294967295. The reader extends its integers the same way, so a built value and a read
// one compare equal.
Value Value::Int32(std::int32_t number) {
    return Primitive(PrimitiveType::Int32,
                     static_cast<std::uint64_t>(static_cast<std::int64_t>(number)));
}

Value Value::Boolean(bool flag) {
    return Primitive(PrimitiveType::Boolean, flag ? 1 : 0);
}

// Appends without looking for an equal layout, so a caller whose objects share a class has to keep
// the index and reuse it. The index stays good as classes are added, while a reference into the
// vector may not.
std::uint32_t Graph::AddClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes.size() - 1);
}

// The object's id stays 0. Inside a graph, objects are known by their index, and that is what the
// returned Value carries.
Value Graph::AddString(std::string text) {
    Object object;
    object.kind = ObjectKind::String;
    object.text = std::move(text);
    objects.push_back(std::move(object));
    return Value::Reference(static_cast<std::uint32_t>(objects.size() - 1));
}

// The values are stored as given, with neither their number nor their types compared with the
// layout. They have to follow the order of memberNames, since Member() pairs a name with a value
// by position alone.
Value Graph::AddClassObject(std::uint32_t classIndex, std::vector<Value> values) {
    Object object;
    object.kind = ObjectKind::Class;
    object.classIndex = classIndex;
    object.values = std::move(values);
    objects.push_back(std::move(object));
    return Value::Reference(static_cast<std::uint32_t>(objects.size() - 1));
}

Value Graph::AddArray(MemberType elementType, std::vector<Value> elements) {
    Object object;
    object.kind = ObjectKind::Array;
    object.shape = ArrayShape::Single;
    // The count is taken before the elements are moved away further down. Three elements give
    // lengths {3} and lowerBounds {0}, one entry for the single dimension, and an empty vector
    // gives an array of length 0.
    object.lengths = {static_cast<std::int32_t>(elements.size())};
    object.lowerBounds = {0};
    object.elementType = std::move(elementType);
    object.values = std::move(elements);
    objects.push_back(std::move(object));
    return Value::Reference(static_cast<std::uint32_t>(objects.size() - 1));
}

// The pointer leads into the objects vector, so it holds only until an object is added. An index
// out of range gets the same answer as a null value, nullptr.
const Object* Graph::Find(const Value& value) const {
    if (!value.IsReference() || value.object >= objects.size()) return nullptr;
    return &objects[value.object];
}

const Value* Graph::Member(const Object& object, std::string_view memberName) const {
    if (object.kind != ObjectKind::Class || object.classIndex >= classes.size()) return nullptr;
    const int index = classes[object.classIndex].MemberIndex(memberName);
    // An object may hold fewer values than its layout has members, because AddClassObject does not
    // compare the two, so the position is checked against the values as well.
    if (index < 0 || static_cast<std::size_t>(index) >= object.values.size()) return nullptr;
    return &object.values[static_cast<std::size_t>(index)];
}

namespace internal {

// Gives the fixed width in the stream. Zero means there is none: a Char takes one to three bytes
// and a Decimal is length-prefixed text, so callers have to treat 0 as "varies" and not as "takes
// no room".
std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

// Accepts the codes whose values can stand as bare bytes. Code 4 has no enumerator, and 17 (Null)
// and 18 (String) name types that are not stored as a raw primitive.
bool IsValuePrimitive(std::uint8_t code) {
    return (code >= 1 && code <= 3) || (code >= 5 && code <= 16);
}

// Walks the text one sequence at a time: the lead byte gives the length, the continuation bytes
// add six bits each, and the finished code point is then checked. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        std::uint32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            // The minimum is the smallest code point that needs this many bytes. It exposes
            // overlong forms: C0 80 decodes to 0, which is below 0x80, and is refused.
            length = 2, point = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // This has to come before the loop, which would otherwise read past the end when the text
        // stops in the middle of a sequence.
        if (size - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) return false;
            point = (point << 6) | (bytes[i + k] & 0x3F);
        }
        // Well-formed bytes can still spell something that is not a character: F4 90 80 80 gives
        // 0x110000, past the last code point, and ED A0 80 gives 0xD800, a surrogate half.
        if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

// Returns the number of bytes used, or 0 when no single UTF-16 unit starts here, in which case the
// unit is left untouched. E2 82 AC returns 3 with the unit 0x20AC.
std::size_t DecodeChar(const std::uint8_t* bytes, std::size_t size, std::uint16_t& unit) {
    if (size == 0) return 0;
    const std::uint8_t lead = bytes[0];
    std::size_t length = 1;
    // Length 0 marks a lead byte that cannot start a Char: a stray continuation byte, or the start
    // of a four-byte sequence, whose code point would need two UTF-16 units.
    if (lead >= 0x80) length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 0;
    if (length == 0 || length > size) return 0;
    // Every valid sequence of up to three bytes is one BMP code point, hence one code unit.
    const std::string_view text(reinterpret_cast<const char*>(bytes), length);
    if (!IsValidUtf8(text)) return 0;
    std::uint32_t point = length == 1 ? lead : length == 2 ? lead & 0x1F : lead & 0x0F;
    for (std::size_t k = 1; k < length; ++k)
        point = (point << 6) | (bytes[k] & 0x3F);
    unit = static_cast<std::uint16_t>(point);
    return length;
}

// The inverse of DecodeChar: 0x00E9 becomes C3 A9 and 0x20AC becomes E2 82 AC. A lone surrogate
// has no UTF-8 form, so it returns false and appends nothing.
bool EncodeChar(std::uint16_t unit, std::string& out) {
    if (unit >= 0xD800 && unit <= 0xDFFF) return false;
    if (unit < 0x80) {
        out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
    return true;
}

// Accepts an optional minus, digits, and optionally a point with more digits: "-12.50" passes,
// while "1.", ".5", "+1" and "1e5" do not.
bool IsValidDecimalText(std::string_view text) {
    // 29 significant digits, a sign and a point fit well inside this.
    if (text.empty() || text.size() > 64) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return false;
    }
    // Reaching the end is what refuses trailing characters, such as the second point in "1.2.3".
    return i == text.size();
}

// Escapes quotes, backslashes and control characters, so that a name from the stream stays on one
// line of a message. A line feed becomes \x0A. Bytes from 0x80 up pass through, which keeps UTF-8
// text readable.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// Undoes the packing described at Value::bits. A Decimal is only an index there, so the caller has
// to pass the decimals of the same graph; an index past the end prints "?".
std::string DescribePrimitive(PrimitiveType type, std::uint64_t bits,
                              const std::vector<std::string>& decimals) {
    char text[64];
    switch (type) {
        case PrimitiveType::Boolean:
            return bits != 0 ? "true" : "false";
        case PrimitiveType::Char:
            std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(bits));
            return text;
        case PrimitiveType::Decimal:
            return bits < decimals.size() ? decimals[bits] : "?";
        case PrimitiveType::Double:
            // Seventeen significant digits are enough to tell any two doubles apart, as nine are
            // for a float below.
            std::snprintf(text, sizeof text, "%.17g", std::bit_cast<double>(bits));
            return text;
        case PrimitiveType::Single:
            std::snprintf(
                text, sizeof text, "%.9g",
                static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits))));
            return text;
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            std::snprintf(text, sizeof text, "%" PRIu64, bits);
            return text;
        case PrimitiveType::DateTime:
            // The top two bits are the kind (unspecified, UTC, local).
            std::snprintf(text, sizeof text, "ticks %" PRId64 " kind %u",
                          static_cast<std::int64_t>(bits & 0x3FFFFFFFFFFFFFFFull),
                          static_cast<unsigned>(bits >> 62));
            return text;
        // Signed integers and TimeSpan end up here. The bits are already sign-extended, so one
        // 64-bit format serves every width.
        default:
            std::snprintf(text, sizeof text, "%" PRId64, static_cast<std::int64_t>(bits));
            return text;
    }
}

// Adds only the fields that mean something for the binary type, giving texts such as "Primitive
// Int32" or "String" alone.
std::string DescribeMemberType(const MemberType& type) {
    std::string out = BinaryTypeName(type.binaryType);
    switch (type.binaryType) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out += " ";
            out += PrimitiveTypeName(type.primitiveType);
            break;
        case BinaryType::SystemClass:
            out += ' ';
            out += Quote(type.className);
            break;
        case BinaryType::Class:
            out += ' ';
            out += Quote(type.className);
            out += " in ";
            out += Quote(type.libraryName);
            break;
        default:
            break;
    }
    return out;
}

}  // namespace internal
}  // namespace engine::nrbf
