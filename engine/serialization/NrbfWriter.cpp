// Writing a graph the way a standard formatter does: the root first, then every other object in
// the order it is first referenced (a queue, so breadth-first); ids handed out in first-use order
// from one counter shared with libraries; a library record just before the first record that
// needs it; strings inline where first used and referenced afterwards; the layout of a class
// written once and reused through ClassWithId; runs of nulls in arrays folded into one record.

#include <deque>
#include <limits>
#include <new>
#include <unordered_map>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/Nrbf_internal.h"

namespace engine::nrbf {
namespace {

// Thrown by Writer::Fail from whatever depth the writing has reached and caught only in Write, so
// the methods in between need no error returns.
struct Failure {
    std::string message;
};

// Serves one call of Run: the ids, the queue, the tables and the output buffer all carry state and
// are not reset. It keeps a reference to the graph, which must stay alive and unchanged until Run
// returns.
class Writer {
public:
    explicit Writer(const Graph& graph) : graph(graph), ids(graph.objects.size(), 0) {}

    std::vector<std::uint8_t> Run() {
        // Must come before Lookup, which indexes ids without a check of its own.
        if (graph.root >= graph.objects.size()) Fail("the root index is out of range");
        bool isNew = false;
        // The root is the first lookup, so it takes id 1. It also becomes the previous object,
        // which the next Lookup compares against.
        Lookup(graph.root, isNew);
        U8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
        I32(ids[graph.root]);
        I32(-1);  // header id: unused outside remoting
        // Format version, major 1 and minor 0.
        I32(1);
        I32(0);
        queue.push_back(graph.root);
        // WriteObject appends to this queue while it runs. An object joins only when Lookup
        // reports it as new, and the root already has its id, so each one is written once and
        // cycles in the graph still come to an end.
        while (!queue.empty()) {
            const std::uint32_t index = queue.front();
            queue.pop_front();
            WriteObject(index);
        }
        U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
        return std::move(out);
    }

private:
    [[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

    // Builds the position shown in error messages: "objects[3] Foo.bar" for a class member,
    // "objects[3][7]" for an array element, and no suffix when valueIndex is -1. It tests
    // classIndex and valueIndex itself because WriteObject calls it before WriteClass has
    // validated them; index must already be in range.
    std::string Name(std::uint32_t index, std::int64_t valueIndex) const {
        const Object& object = graph.objects[index];
        std::string text = "objects[" + std::to_string(index) + "]";
        if (object.kind == ObjectKind::Class && object.classIndex < graph.classes.size()) {
            const ClassInfo& info = graph.classes[object.classIndex];
            text += ' ';
            text += info.name;
            if (valueIndex >= 0 && static_cast<std::size_t>(valueIndex) < info.memberNames.size()) {
                text += "." + info.memberNames[static_cast<std::size_t>(valueIndex)];
            }
        } else if (valueIndex >= 0) {
            text += '[';
            text += std::to_string(valueIndex);
            text += ']';
        }
        return text;
    }

    // ---- bytes --------------------------------------------------------------------------------

    void U8(std::uint8_t value) { out.push_back(value); }
    // Emits the low byte first whatever the host's byte order: size 4 and value 0x01020304 give 04
    // 03 02 01. Bytes of value above size are dropped, so Raw checks the range beforehand.
    void Fixed(std::size_t size, std::uint64_t value) {
        for (std::size_t i = 0; i < size; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void I32(std::int32_t value) { Fixed(4, static_cast<std::uint32_t>(value)); }

    void String(const std::string& text, const std::string& where) {
        // The length is narrowed to 32 bits below, so a longer text has to be refused before that.
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            Fail(where + ": the string is too long for the format");
        }
        if (!internal::IsValidUtf8(text)) Fail(where + ": the string is not valid UTF-8");
        auto length = static_cast<std::uint32_t>(text.size());
        // Length prefix in groups of seven bits, lowest first, with the high bit set on every byte
        // but the last. A length of 300 gives AC, then 300 >> 7 = 2 gives 02; lengths up to 127
        // take one byte, and an empty string is a single 00.
        while (length >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), text.begin(), text.end());
    }

    // Writes a value without any type tag, so the reader must already know the type from a layout,
    // an array header or a preceding type byte. The bits are range-checked first, since Fixed
    // would silently cut off what does not fit.
    void Raw(PrimitiveType type, std::uint64_t bits, const std::string& where) {
        // This is 0 for Char and Decimal; both return from their own case and never reach the
        // Fixed call at the end.
        const std::size_t size = internal::PrimitiveSize(type);
        const auto refuse = [&] {
            Fail(where + ": the value does not fit a " + PrimitiveTypeName(type));
        };
        switch (type) {
            case PrimitiveType::Boolean:
                if (bits > 1) refuse();
                U8(static_cast<std::uint8_t>(bits));
                return;
            // A Char goes out as the bare UTF-8 bytes of one UTF-16 unit, with no length in front.
            // Surrogates are refused because they have no such form alone.
            case PrimitiveType::Char: {
                std::string text;
                if (bits > 0xFFFF ||
                    !internal::EncodeChar(static_cast<std::uint16_t>(bits), text)) {
                    refuse();
                }
                out.insert(out.end(), text.begin(), text.end());
                return;
            }
            // For a decimal, bits is an index into graph.decimals, and the text found there is
            // written as a length-prefixed string.
            case PrimitiveType::Decimal:
                if (bits >= graph.decimals.size() ||
                    !internal::IsValidDecimalText(graph.decimals[bits])) {
                    refuse();
                }
                String(graph.decimals[bits], where);
                return;
            case PrimitiveType::SByte:
            case PrimitiveType::Int16:
            case PrimitiveType::Int32: {
                // Signed values must be sign-extended to all 64 bits. For Int16 the limit is 1 <<
                // 15 = 32768, so -32768 to 32767 pass; -1 has to arrive as 64 set bits, while
                // 0xFFFF reads as 65535 and is refused.
                const std::int64_t value = static_cast<std::int64_t>(bits);
                const std::int64_t limit = std::int64_t{1} << (8 * size - 1);
                if (value < -limit || value >= limit) refuse();
                break;
            }
            case PrimitiveType::Byte:
            case PrimitiveType::UInt16:
            case PrimitiveType::UInt32:
            case PrimitiveType::Single:
                // Everything above the type's own width must be zero: a Byte of 255 passes, while
                // 256 >> 8 leaves 1 and is refused. Eight-byte types must not join these cases, as
                // a shift by 64 is undefined.
                if (bits >> (8 * size) != 0) refuse();
                break;
            case PrimitiveType::Null:
            case PrimitiveType::String:
                refuse();
                return;
            // The remaining types are written from their bits as they stand, without a range
            // check.
            default:
                break;
        }
        Fixed(size, bits);
    }

    // ---- records ------------------------------------------------------------------------------

    // The formatter's id counter moves on at every lookup of an object, known or new, unless it
    // repeats the lookup just before; a new object takes the counter's value. Copied so that the
    // ids, and with them the bytes, match its output.
    std::int32_t Lookup(std::uint32_t target, bool& isNew) {
        isNew = false;
        // A repeat of the last lookup leaves the counter alone, for example two neighbouring
        // members that refer to the same object.
        if (target == previous) return ids[target];
        // The number is used up even when the object already has an id, which leaves gaps. With
        // the root at 1 and a new object at 2, looking up the root again consumes 3, and the next
        // new object gets 4.
        const std::int32_t counter = nextId++;
        previous = target;
        isNew = ids[target] == 0;
        if (isNew) ids[target] = counter;
        return ids[target];
    }

    // Emits a complete record, so it has to run before the first byte of the record that will name
    // the library. Each name is written once; an empty name stands for a system class and needs no
    // record.
    void EnsureLibrary(const std::string& name, const std::string& where) {
        if (name.empty() || libraryIds.count(name) != 0) return;
        const std::int32_t id = nextId++;
        // Taking a library id breaks the run of equal lookups: the next Lookup advances the
        // counter even for the same object as before.
        previous = NO_OBJECT;
        libraryIds.emplace(name, id);
        U8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
        I32(id);
        String(name, where);
    }

    // Writes what follows a type code, and only for the codes that need more than the code itself.
    // For a Class type the caller must have run EnsureLibrary with the same name, because at()
    // throws when the library has no id.
    void AdditionalInfo(const MemberType& type, const std::string& where) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!internal::IsValuePrimitive(static_cast<std::uint8_t>(type.primitiveType))) {
                    Fail(where + ": a primitive type must carry values");
                }
                U8(static_cast<std::uint8_t>(type.primitiveType));
                break;
            case BinaryType::SystemClass:
                String(type.className, where);
                break;
            case BinaryType::Class:
                String(type.className, where);
                I32(libraryIds.at(type.libraryName));
                break;
            default:
                break;
        }
    }

    // The object already has its id, assigned by Lookup before it was queued; the record only
    // repeats it so that earlier references can be resolved.
    void WriteObject(std::uint32_t index) {
        const Object& object = graph.objects[index];
        const std::string where = Name(index, -1);
        switch (object.kind) {
            case ObjectKind::String:  // only a root string is ever queued
                U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
                I32(ids[index]);
                String(object.text, where);
                return;
            case ObjectKind::Class:
                WriteClass(index, where);
                return;
            case ObjectKind::Array:
                WriteArray(index, where);
                return;
        }
    }

    // Checks the object against its class, writes the libraries needed, then the layout or a
    // pointer to an earlier one, and last the member values.
    void WriteClass(std::uint32_t index, const std::string& where) {
        const Object& object = graph.objects[index];
        if (object.classIndex >= graph.classes.size())
            Fail(where + ": the class index is out of range");
        const ClassInfo& info = graph.classes[object.classIndex];
        const std::size_t count = info.memberNames.size();
        // The record carries no count of values; a reader takes as many as the layout has members,
        // so a mismatch would shift everything after it.
        if (object.values.size() != count) {
            Fail(where + ": " + std::to_string(object.values.size()) + " values for " +
                 std::to_string(count) + " members");
        }
        // memberTypes may be filled while hasMemberTypes is false. The types then still decide how
        // WriteSlot writes each value, but they are left out of the record. Either way there must
        // be one per member.
        const bool typed = !info.memberTypes.empty();
        if ((info.hasMemberTypes || typed) && info.memberTypes.size() != count) {
            Fail(where + ": the class has " + std::to_string(count) + " members but " +
                 std::to_string(info.memberTypes.size()) + " member types");
        }
        // Libraries come before the class record, the class's own first and then those of its
        // members in order. The order decides their ids.
        EnsureLibrary(info.libraryName, where);
        if (info.hasMemberTypes) {
            for (const MemberType& type : info.memberTypes) {
                if (type.binaryType == BinaryType::Class) {
                    if (type.libraryName.empty()) Fail(where + ": a Class member needs a library");
                    EnsureLibrary(type.libraryName, where);
                }
            }
        }

        const auto layout = layouts.find(info.name);
        // A matching name is not enough; the whole ClassInfo must be equal. When two layouts share
        // a name, the newer replaces the older in the table, so objects of layouts A, B, A each
        // get a full record.
        if (layout != layouts.end() && graph.classes[layout->second.classIndex] == info) {
            U8(static_cast<std::uint8_t>(RecordType::ClassWithId));
            I32(ids[index]);
            // The id of the object whose record spelled the layout out, not an id of the class
            // itself.
            I32(layout->second.id);
        } else {
            layouts[info.name] = {ids[index], object.classIndex};
            const bool system = info.libraryName.empty();
            U8(static_cast<std::uint8_t>(info.hasMemberTypes
                                             ? (system ? RecordType::SystemClassWithMembersAndTypes
                                                       : RecordType::ClassWithMembersAndTypes)
                                             : (system ? RecordType::SystemClassWithMembers
                                                       : RecordType::ClassWithMembers)));
            I32(ids[index]);
            String(info.name, where);
            I32(static_cast<std::int32_t>(count));
            for (const std::string& name : info.memberNames)
                String(name, where);
            if (info.hasMemberTypes) {
                // All type codes come first and the additional data of all members after them. The
                // two loops cannot be merged without changing the stream.
                for (const MemberType& type : info.memberTypes) {
                    U8(static_cast<std::uint8_t>(type.binaryType));
                }
                for (std::size_t i = 0; i < count; ++i) {
                    AdditionalInfo(info.memberTypes[i], Name(index, static_cast<std::int64_t>(i)));
                }
            }
            if (!system) I32(libraryIds.at(info.libraryName));
        }
        // Nulls among members are written one record each; only WriteArray folds them into runs.
        for (std::size_t i = 0; i < count; ++i) {
            WriteSlot(typed ? &info.memberTypes[i] : nullptr, object.values[i],
                      Name(index, static_cast<std::int64_t>(i)));
        }
    }

    // Picks the compact single-array record when nothing would be lost by it and the general
    // BinaryArray otherwise, then writes the elements as one flat sequence.
    void WriteArray(std::uint32_t index, const std::string& where) {
        const Object& object = graph.objects[index];
        const std::size_t rank = object.lengths.size();
        if (rank == 0 || object.lowerBounds.size() != rank) {
            Fail(where + ": an array needs one length and one lower bound per dimension");
        }
        std::uint64_t total = 1;
        for (const std::int32_t length : object.lengths) {
            if (length < 0) Fail(where + ": a negative array length");
            total *= static_cast<std::uint64_t>(length);
            if (total > object.values.size()) break;
        }
        // The elements carry no count of their own, so the lengths must account for them exactly:
        // lengths 2 and 3 need six values.
        if (total != object.values.size()) {
            Fail(where + ": the lengths do not match the " + std::to_string(object.values.size()) +
                 " elements");
        }
        const MemberType& elementType = object.elementType;
        // Done before the array's first byte, so the library record does not land inside it.
        if (elementType.binaryType == BinaryType::Class) {
            if (elementType.libraryName.empty()) Fail(where + ": Class elements need a library");
            EnsureLibrary(elementType.libraryName, where);
        }

        bool zeroBased = true;
        for (const std::int32_t bound : object.lowerBounds)
            zeroBased = zeroBased && bound == 0;
        // The compact records have no room for a shape, a rank or lower bounds. A SingleOffset
        // array that starts at 0 can therefore use them, while one that starts at 1 goes to
        // BinaryArray.
        const bool single =
            rank == 1 && zeroBased &&
            (object.shape == ArrayShape::Single || object.shape == ArrayShape::SingleOffset);
        if (single && elementType.binaryType == BinaryType::Primitive) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            I32(ids[index]);
            I32(object.lengths[0]);
            AdditionalInfo(elementType, where);
        } else if (single && elementType.binaryType == BinaryType::String) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
            I32(ids[index]);
            I32(object.lengths[0]);
        } else if (single && elementType.binaryType == BinaryType::Object) {
            U8(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
            I32(ids[index]);
            I32(object.lengths[0]);
        } else {
            // Only the rectangular shapes may have several dimensions; a jagged array counts as
            // one-dimensional, its elements being arrays themselves.
            const bool oneDimension = object.shape != ArrayShape::Rectangular &&
                                      object.shape != ArrayShape::RectangularOffset;
            if (oneDimension && rank != 1) Fail(where + ": a one-dimensional shape with rank > 1");
            const bool offsets = object.shape == ArrayShape::SingleOffset ||
                                 object.shape == ArrayShape::JaggedOffset ||
                                 object.shape == ArrayShape::RectangularOffset;
            // Without an offset shape the bounds are not written at all, so other bounds than 0
            // are refused rather than lost.
            if (!offsets && !zeroBased) Fail(where + ": lower bounds need an offset shape");
            U8(static_cast<std::uint8_t>(RecordType::BinaryArray));
            I32(ids[index]);
            U8(static_cast<std::uint8_t>(object.shape));
            I32(static_cast<std::int32_t>(rank));
            for (const std::int32_t length : object.lengths)
                I32(length);
            if (offsets) {
                for (const std::int32_t bound : object.lowerBounds)
                    I32(bound);
            }
            U8(static_cast<std::uint8_t>(elementType.binaryType));
            AdditionalInfo(elementType, where);
        }

        // Primitive elements follow the header back to back with no record around them, so each
        // must have exactly the declared type.
        if (elementType.binaryType == BinaryType::Primitive) {
            for (std::size_t i = 0; i < object.values.size(); ++i) {
                const Value& value = object.values[i];
                const std::string name = Name(index, static_cast<std::int64_t>(i));
                if (!value.Is(elementType.primitiveType))
                    Fail(name + ": not a " +
                         std::string(PrimitiveTypeName(elementType.primitiveType)));
                Raw(value.type, value.bits, name);
            }
            return;
        }
        // Counts nulls not yet written. The elements null, null, null, X, null give a run of
        // three, then X, then a single null.
        std::int64_t nulls = 0;
        for (std::size_t i = 0; i < object.values.size(); ++i) {
            const Value& value = object.values[i];
            if (value.IsNull()) {
                ++nulls;
                continue;
            }
            WriteNulls(nulls);
            nulls = 0;
            WriteSlot(&elementType, value, Name(index, static_cast<std::int64_t>(i)));
        }
        // Writes the run that reaches the end of the array, which no later element would flush.
        WriteNulls(nulls);
    }

    // Chooses the smallest record: one byte for a single null, two bytes for 2 to 255, five bytes
    // from 256 on. A count of 0 is normal, since WriteArray calls this ahead of every non-null
    // element.
    void WriteNulls(std::int64_t count) {
        if (count == 0) return;
        if (count == 1) {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
        } else if (count < 256) {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
            U8(static_cast<std::uint8_t>(count));
        } else {
            U8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
            I32(static_cast<std::int32_t>(count));
        }
    }

    // Writes one member or array element. Without a type the slot counts as Object, where any
    // value is accepted and primitives carry their own type byte.
    void WriteSlot(const MemberType* type, const Value& value, const std::string& where) {
        const BinaryType binaryType = type ? type->binaryType : BinaryType::Object;
        if (binaryType == BinaryType::Primitive) {
            // The bytes go out untagged, so a value of another type would be misread by whoever
            // follows the declared type.
            if (!value.Is(type->primitiveType)) {
                Fail(where + ": the value is not a " +
                     std::string(PrimitiveTypeName(type->primitiveType)));
            }
            Raw(value.type, value.bits, where);
            return;
        }
        const bool stringSlot = binaryType == BinaryType::String;
        const bool arraySlot = binaryType == BinaryType::ObjectArray ||
                               binaryType == BinaryType::StringArray ||
                               binaryType == BinaryType::PrimitiveArray;
        switch (value.kind) {
            case Value::Kind::Null:
                U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
                return;
            case Value::Kind::Primitive:
                if (stringSlot || arraySlot) Fail(where + ": a primitive where an object belongs");
                if (!internal::IsValuePrimitive(static_cast<std::uint8_t>(value.type))) {
                    Fail(where + ": a primitive value of type Null or String");
                }
                // The slot's declaration does not name a primitive type here, so the record brings
                // it along.
                U8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
                U8(static_cast<std::uint8_t>(value.type));
                Raw(value.type, value.bits, where);
                return;
            case Value::Kind::Reference:
                break;
        }
        // Guards the accesses to graph.objects and ids that follow.
        if (value.object >= graph.objects.size()) Fail(where + ": the reference is out of range");
        const std::uint32_t target = value.object;
        const ObjectKind kind = graph.objects[target].kind;
        if (stringSlot && kind != ObjectKind::String)
            Fail(where + ": a String member refers to " + Name(target, -1) + ", not a string");
        if (arraySlot && kind != ObjectKind::Array)
            Fail(where + ": an array member refers to " + Name(target, -1) + ", not an array");
        bool isNew = false;
        const std::int32_t id = Lookup(target, isNew);
        // A string is written in place at its first use and never queued; later uses fall through
        // to a MemberReference with the same id.
        if (isNew && kind == ObjectKind::String) {
            U8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
            I32(id);
            String(graph.objects[target].text, where);
            return;
        }
        // A new class or array object is only referenced here. Its record follows later in the
        // stream under this id, when Run takes it from the queue.
        if (isNew) queue.push_back(target);
        U8(static_cast<std::uint8_t>(RecordType::MemberReference));
        I32(id);
    }

    // Where a class layout was last written out: the id of the object that carried it, and the
    // class index for comparing the full ClassInfo.
    struct Layout {
        std::int32_t id;
        std::uint32_t classIndex;
    };

    const Graph& graph;
    std::vector<std::uint8_t> out;
    // Marks previous as matching no object, at the start and after a library id.
    static constexpr std::uint32_t NO_OBJECT = 0xFFFFFFFF;

    std::vector<std::int32_t> ids;       // 0 until the object has one
    std::uint32_t previous = NO_OBJECT;  // the object of the last lookup
    // Objects that have an id but no record yet.
    std::deque<std::uint32_t> queue;
    std::unordered_map<std::string, std::int32_t> libraryIds;
    std::unordered_map<std::string, Layout> layouts;  // by class name, as the formatter does
    // Starts at 1 so that 0 in ids can mean "none yet".
    std::int32_t nextId = 1;
};

}  // namespace

// Uses a fresh Writer for each call. On failure it returns nullopt with the reason in error, and
// the bytes written so far are dropped with the writer; on success error is left untouched.
std::optional<std::vector<std::uint8_t>> Write(const Graph& graph, std::string& error) {
    try {
        Writer writer(graph);
        return writer.Run();
    } catch (const Failure& failure) {
        error = failure.message;
    } catch (const std::bad_alloc&) {
        error = "out of memory while writing the stream";
    }
    return std::nullopt;
}

}  // namespace engine::nrbf
