// Reading a stream: records in stream order into a Graph, then references resolved, the root
// found and the graph checked for cycles.
//
// Every count and length in the stream is a claim: nothing is allocated from one before the
// bytes behind it are known to exist, or before it has passed its limit. Errors are thrown as
// Failure inside this file and come out of Read() as one sentence.

#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/Nrbf_internal.h"

namespace engine::nrbf {
namespace {

using internal::Quote;

// Thrown by value and caught in Read(). It does not derive from std::exception, so a handler for
// that type would not see it. The offset is that of the faulty item, which may lie before the
// current position.
struct Failure {
    std::size_t offset;
    std::string message;
};

// What a value slot accepts, from its declared type.
enum class Slot : std::uint8_t {
    Raw,     // a primitive member: the bytes of the value, no record
    String,  // BinaryObjectString, MemberReference, ObjectNull
    Array,   // an array record, MemberReference, ObjectNull
    Any,     // any value record (Object, Class and SystemClass members, untyped layouts)
};

// A null type stands for a member whose layout came without types, so any record may fill it. The
// three array types share one slot, because what matters here is whether an array record may stand
// in that place.
Slot SlotOf(const MemberType* type) {
    if (type == nullptr) return Slot::Any;
    switch (type->binaryType) {
        case BinaryType::Primitive:
            return Slot::Raw;
        case BinaryType::String:
            return Slot::String;
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray:
            return Slot::Array;
        default:
            return Slot::Any;
    }
}

// These five records create a class object. Run() uses the answer to choose what may stand at the
// top level, ReadObjectRecord to pick a reading function, and ReadSlot to decide what fits a slot.
bool IsClassRecord(RecordType type) {
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return true;
        default:
            return false;
    }
}

bool IsArrayRecord(RecordType type) {
    switch (type) {
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// "a Class", "an Object".
std::string Article(const char* name) {
    return (std::strchr("AEIOU", name[0]) != nullptr ? "an " : "a ") + std::string(name);
}

// Codes 18 to 20 have no enumerator. MethodCall and MethodReturn (21 and 22) count as known, so a
// stream that holds one is refused by name and not as an unknown number.
bool IsKnownRecord(std::uint8_t code) {
    return code <= 17 || code == 21 || code == 22;
}

// A reference whose target may come later in the stream.
struct PendingReference {
    std::uint32_t owner;       // object holding the value
    std::uint32_t valueIndex;  // position in its values
    std::int32_t id;
    std::size_t offset;
    // Kept because the target's kind is not known until the whole stream is read;
    // ResolveReferences then checks it against this slot.
    Slot slot;
};

// Where the reader is, for error messages: the objects being read, innermost last.
struct Frame {
    std::uint32_t object;
    std::int64_t valueIndex;  // -1 while reading the record's own fields
};

// Reads one stream, once: Run() moves the graph out at the end. Nested records are read by
// recursion, from ReadObjectRecord to ReadClassRecord or ReadArrayRecord, on to ReadSlot and back
// again, with the depth passed along. While this goes on, the vectors in the graph grow, so the
// functions hold objects and classes by index across a nested read and look them up again
// afterwards.
class Reader {
public:
    // The limits and known classes are kept as references into the options, so the options have to
    // outlive the reader.
    Reader(std::span<const std::uint8_t> bytes, const ReadOptions& options)
        : bytes(bytes),
          limits(options.limits),
          knownClasses(options.knownClasses),
          records(options.records) {
        // From here on, reads are bounded by end and not by the size of the span. Need() compares
        // the two to tell a stream over the limit from one that is cut short.
        end = bytes.size() < limits.maxBytes ? bytes.size() : limits.maxBytes;
    }

    // The loop takes the top-level records, each of which may pull in nested ones, until
    // MessageEnd. The steps after it depend on each other: the root is looked up among the
    // finished objects, and the cycle check follows references, which hold real indices only once
    // they are resolved.
    Graph Run() {
        ReadHeader();
        while (true) {
            const std::size_t offset = pos;
            const RecordType type = ReadRecordType();
            if (type == RecordType::MessageEnd) {
                Trace(offset, 0, "MessageEnd");
                break;
            }
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary(offset, 0);
            } else if (IsClassRecord(type) || IsArrayRecord(type) ||
                       type == RecordType::BinaryObjectString) {
                ReadObjectRecord(type, offset, 0);
            } else {
                // A reference, a null or a bare primitive has meaning only inside an owner, which
                // does not exist at this level. A second stream header lands here too.
                Fail(offset,
                     Article(RecordTypeName(type)) + " record cannot stand between objects");
            }
        }
        // The position is now just past MessageEnd, so a caller can find whatever follows the
        // stream.
        graph.streamLength = pos;
        ResolveReferences();
        FindRoot();
        RefuseCycles();
        return std::move(graph);
    }

private:
    // ---- errors -------------------------------------------------------------------------------

    [[noreturn]] void Fail(std::size_t offset, std::string message) {
        // The message gets its location prefix here, while the frames still describe the place of
        // the fault.
        throw Failure{offset, Where() + message};
    }

    // Builds names such as "Item#7.count" or "array#3[12]". It looks up the class of a class
    // object, so the object's classIndex has to be set before its frame is pushed.
    std::string Describe(std::uint32_t objectIndex, std::int64_t valueIndex) const {
        const Object& object = graph.objects[objectIndex];
        std::string text;
        switch (object.kind) {
            case ObjectKind::Class: {
                const ClassInfo& info = graph.classes[object.classIndex];
                text = info.name + "#" + std::to_string(object.id);
                if (valueIndex >= 0 &&
                    static_cast<std::size_t>(valueIndex) < info.memberNames.size()) {
                    text += "." + info.memberNames[static_cast<std::size_t>(valueIndex)];
                }
                break;
            }
            case ObjectKind::Array:
                text = "array#" + std::to_string(object.id);
                if (valueIndex >= 0) text += "[" + std::to_string(valueIndex) + "]";
                break;
            case ObjectKind::String:
                text = "string#" + std::to_string(object.id);
                break;
        }
        return text;
    }

    // Joins the open objects from the outside in, as in "Item#7.parts > array#3[12]: ". At the top
    // level there is no frame, and the prefix is empty.
    std::string Where() const {
        if (frames.empty()) return "";
        std::string text;
        for (const Frame& frame : frames) {
            if (!text.empty()) text += " > ";
            text += Describe(frame.object, frame.valueIndex);
        }
        return text + ": ";
    }

    // ---- bytes --------------------------------------------------------------------------------

    void Need(std::size_t count, const char* what) {
        // pos never passes end, so the subtraction cannot wrap. Writing it as pos + count <= end
        // could overflow for a huge count.
        if (count <= end - pos) return;
        if (end < bytes.size()) {
            Fail(pos, "the stream is longer than the limit of " + std::to_string(limits.maxBytes) +
                          " bytes (reading " + what + ")");
        }
        Fail(pos, std::string("the stream ends in the middle of ") + what);
    }

    std::uint8_t U8(const char* what) {
        Need(1, what);
        return bytes[pos++];
    }

    // Assembles the bytes low one first, whatever the byte order of the machine: 2C 01 gives 0x2C
    // + 0x0100 = 300. The result is zero-extended; signed types are widened by the caller.
    std::uint64_t Fixed(std::size_t size, const char* what) {
        Need(size, what);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i)
            value |= std::uint64_t{bytes[pos + i]} << (8 * i);
        pos += size;
        return value;
    }

    std::int32_t I32(const char* what) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Fixed(4, what)));
    }

    // A length-prefixed UTF-8 string: the length in 7-bit groups, low group first, at most five.
    std::string String(const char* what) {
        // Errors about the string point at its length prefix, not at the place where reading
        // stopped.
        const std::size_t start = pos;
        std::uint32_t length = 0;
        for (int group = 0;; ++group) {
            const std::uint8_t byte = U8(what);
            // Four groups carry 28 bits, and the fifth may add three more, for at most 2^31 - 1. A
            // value over 0x07 would need more bits or has the continuation bit set, so this check
            // also ends the loop after five bytes.
            if (group == 4 && byte > 0x07) {
                Fail(start, std::string("the length of ") + what + " is not a valid 7-bit length");
            }
            // The high bit only says that another group follows. AC 02 gives 44 + (2 << 7) = 300.
            length |= std::uint32_t{byte & 0x7Fu} << (7 * group);
            if ((byte & 0x80) == 0) break;
        }
        if (length > static_cast<std::uint32_t>(limits.maxStringBytes)) {
            Fail(start, std::string("the length of ") + what + " (" + std::to_string(length) +
                            " bytes) is over the limit of " +
                            std::to_string(limits.maxStringBytes));
        }
        // Checked before the string is built, so that a false length never leads to an allocation.
        if (length > end - pos) {
            Fail(start, std::string("the length of ") + what + " (" + std::to_string(length) +
                            " bytes) runs past the end of the stream");
        }
        std::string text(reinterpret_cast<const char*>(bytes.data() + pos), length);
        if (!internal::IsValidUtf8(text)) {
            Fail(start, std::string(what) + " is not valid UTF-8");
        }
        pos += length;
        return text;
    }

    // Every record after the header passes through here, so the count covers nested records and
    // libraries too.
    RecordType ReadRecordType() {
        const std::size_t offset = pos;
        const std::uint8_t code = U8("a record type");
        if (!IsKnownRecord(code)) Fail(offset, "unknown record type " + std::to_string(code));
        if (++recordCount > limits.maxRecords) {
            Fail(offset, "more than " + std::to_string(limits.maxRecords) + " records");
        }
        return static_cast<RecordType>(code);
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t offset = pos;
        const std::uint8_t code = U8("a primitive type");
        if (!internal::IsValuePrimitive(code)) {
            // Null and String are real codes in the format, so they get a message of their own
            // instead of being called unknown.
            Fail(offset, code == 17 || code == 18
                             ? std::string("primitive type ") +
                                   PrimitiveTypeName(static_cast<PrimitiveType>(code)) +
                                   " cannot carry a value here"
                             : "unknown primitive type " + std::to_string(code));
        }
        return static_cast<PrimitiveType>(code);
    }

    // Reads a value that has no record of its own: a primitive member, an array element, or the
    // payload of MemberPrimitiveTyped. The type has to come from the layout or the record before
    // it, since the bytes do not say what they are.
    Value ReadRaw(PrimitiveType type) {
        const std::size_t offset = pos;
        const char* name = PrimitiveTypeName(type);
        switch (type) {
            case PrimitiveType::Boolean: {
                const std::uint8_t byte = U8(name);
                // Refusing anything above 1 keeps the rule that a Boolean's bits are 0 or 1, which
                // comparing two Values depends on.
                if (byte > 1) Fail(offset, "a Boolean holds " + std::to_string(byte));
                return Value::Primitive(type, byte);
            }
            case PrimitiveType::Char: {
                std::uint16_t unit = 0;
                // Decoding is bounded by end, so a character that straddles the size limit counts
                // as cut off.
                const std::size_t used = internal::DecodeChar(bytes.data() + pos, end - pos, unit);
                if (used == 0) {
                    // A cut-off stream is reported as such, anything else as a bad character.
                    const std::uint8_t lead = U8("a Char");
                    // U8 was called only to look at the lead byte, and to fail if there is none.
                    // Stepping back lets Need() count the whole character from its first byte.
                    --pos;
                    // For a lead byte of E2 with one byte left, Need(3) fails and reports the
                    // early end. If all three bytes are there, it returns and the next line
                    // reports a bad character.
                    Need((lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 1, "a Char");
                    Fail(offset, "a Char is not one valid UTF-8 character");
                }
                pos += used;
                return Value::Primitive(type, unit);
            }
            case PrimitiveType::Decimal: {
                std::string text = String("a Decimal");
                if (!internal::IsValidDecimalText(text)) {
                    Fail(offset, "a Decimal reads " + Quote(text) + ", which is not a number");
                }
                // A Decimal is kept as text, since it can hold more digits than 64 bits can. The
                // Value stores the position of that text.
                graph.decimals.push_back(std::move(text));
                return Value::Primitive(type, graph.decimals.size() - 1);
            }
            case PrimitiveType::SByte:
            case PrimitiveType::Int16:
            case PrimitiveType::Int32:
            case PrimitiveType::Int64: {
                // Sign-extend so that AsSigned() gives the value whatever the width.
                const std::size_t size = internal::PrimitiveSize(type);
                const std::uint64_t raw = Fixed(size, name);
                // Moves the value's sign bit up to bit 63, and the arithmetic shift back down
                // copies it. For an Int16 of FFFE the shift is 48, and the result is -2.
                const unsigned shift = static_cast<unsigned>(64 - 8 * size);
                return Value::Primitive(
                    type,
                    static_cast<std::uint64_t>(static_cast<std::int64_t>(raw << shift) >> shift));
            }
            default:
                // Unsigned integers, floating-point values and tick words keep their raw bits,
                // zero-extended to 64.
                return Value::Primitive(type, Fixed(internal::PrimitiveSize(type), name));
        }
    }

    // ---- records ------------------------------------------------------------------------------

    template <typename MakeText>
    void TraceWith(std::size_t offset, int depth, MakeText&& makeText) {
        // The text is made by a callback, so a read without a listing never pays for building it.
        if (records != nullptr) records->push_back({offset, depth, makeText()});
    }
    // For short texts the caller has at hand; the string is built even when no listing is wanted.
    void Trace(std::size_t offset, int depth, std::string text) {
        TraceWith(offset, depth, [&] { return std::move(text); });
    }

    // Reads the type byte itself instead of calling ReadRecordType, so the header is not counted
    // as a record. The four integers that follow make it 17 bytes long.
    void ReadHeader() {
        const std::uint8_t code = U8("the stream header");
        if (code != 0) Fail(0, "the stream does not start with a stream header");
        const std::int32_t rootId = I32("the stream header");
        const std::int32_t headerId = I32("the stream header");
        const std::int32_t major = I32("the stream header");
        const std::int32_t minor = I32("the stream header");
        if (major != 1 || minor != 0) {
            Fail(0, "format version " + std::to_string(major) + "." + std::to_string(minor) +
                        " is not 1.0");
        }
        // Only remembered here. The root object comes later in the stream, and FindRoot looks it
        // up at the end.
        this->rootId = rootId;
        TraceWith(0, 0, [&] {
            return "SerializedStreamHeader root=" + std::to_string(rootId) +
                   " header=" + std::to_string(headerId) + " version=1.0";
        });
    }

    // Called for libraries between objects and for those in front of a nested value. Both go into
    // one table, so a library defined deep inside an object also serves the records after it.
    void ReadLibrary(std::size_t offset, int depth) {
        const std::int32_t id = I32("a library id");
        std::string name = String("a library name");
        // An empty name is how a Graph marks a system class; no assembly is without a name.
        if (name.empty()) Fail(offset, "library " + std::to_string(id) + " has an empty name");
        // The name is copied in, since the trace below still uses it. emplace leaves an existing
        // entry alone and reports false, which is how a second definition shows.
        if (!libraries.emplace(id, name).second) {
            Fail(offset, "library id " + std::to_string(id) + " is defined twice");
        }
        TraceWith(offset, depth, [&] {
            return "BinaryLibrary id=" + std::to_string(id) + " name=" + Quote(name);
        });
    }

    // Unlike object references, a library id has to be defined before it is used, so it can be
    // looked up at once.
    const std::string& LibraryName(std::int32_t id, std::size_t offset) {
        const auto found = libraries.find(id);
        if (found == libraries.end()) {
            Fail(offset, "library id " + std::to_string(id) +
                             " is used before any BinaryLibrary defines it");
        }
        return found->second;
    }

    // Gives an object its index and registers its id. For classes and arrays this happens before
    // their contents are read, so a parent has a lower index than the objects nested in it. The
    // returned index stays good while the vector grows.
    std::uint32_t NewObject(ObjectKind kind, std::int32_t id, std::size_t offset) {
        if (graph.objects.size() >= limits.maxObjects) {
            Fail(offset, "more than " + std::to_string(limits.maxObjects) + " objects");
        }
        const auto index = static_cast<std::uint32_t>(graph.objects.size());
        if (!objectIndex.emplace(id, index).second) {
            Fail(offset, "object id " + std::to_string(id) + " is defined twice");
        }
        Object object;
        object.kind = kind;
        object.id = id;
        graph.objects.push_back(std::move(object));
        // Runs in parallel with graph.objects, so that the cycle check can name a byte offset long
        // after the record was read.
        objectOffsets.push_back(offset);
        return index;
    }

    // Keeps one total for class members and array elements together. Nulls count as well, so short
    // null runs cannot build up an unlimited number of values.
    void CountValues(std::int64_t count, std::size_t offset) {
        // valueCount never exceeds maxValues, so the subtraction does not wrap. Comparing with
        // what is left also avoids overflow in a sum.
        if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxValues - valueCount) {
            Fail(offset, "more than " + std::to_string(limits.maxValues) + " values in all");
        }
        valueCount += static_cast<std::size_t>(count);
    }

    // Reads one object record whose type byte is already consumed; returns its index.
    std::uint32_t ReadObjectRecord(RecordType type, std::size_t offset, int depth) {
        // This bounds the recursion and with it the use of the call stack. Top-level records have
        // depth 0, so with the default of 64 a record at depth 64 is read and one at 65 is
        // refused.
        if (depth > limits.maxDepth) {
            Fail(offset, "records nest deeper than " + std::to_string(limits.maxDepth));
        }
        if (type == RecordType::BinaryObjectString) return ReadStringRecord(offset, depth);
        if (IsClassRecord(type)) return ReadClassRecord(type, offset, depth);
        return ReadArrayRecord(type, offset, depth);
    }

    std::uint32_t ReadStringRecord(std::size_t offset, int depth) {
        const std::int32_t id = I32("a string id");
        std::string text = String("a string");
        // A string has no nested values, so it is registered after its text is read, and no frame
        // is pushed for it.
        const std::uint32_t index = NewObject(ObjectKind::String, id, offset);
        TraceWith(offset, depth, [&] {
            return "BinaryObjectString id=" + std::to_string(id) + " " + Quote(text);
        });
        graph.objects[index].text = std::move(text);
        return index;
    }

    // Reads the detail that follows a binary type code: a primitive code, a class name, or a class
    // name and a library id. The other types have none, and no byte is consumed for them.
    MemberType ReadAdditionalInfo(BinaryType binaryType, std::size_t offset) {
        MemberType type;
        type.binaryType = binaryType;
        switch (binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.primitiveType = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                type.className = String("a class name");
                break;
            case BinaryType::Class: {
                type.className = String("a class name");
                type.libraryName = LibraryName(I32("a library id"), offset);
                break;
            }
            default:
                break;
        }
        return type;
    }

    BinaryType ReadBinaryType() {
        const std::size_t offset = pos;
        const std::uint8_t code = U8("a binary type");
        if (code > 7) Fail(offset, "unknown binary type " + std::to_string(code));
        return static_cast<BinaryType>(code);
    }

    // Handles both kinds of class record: ClassWithId borrows the layout of an earlier object, and
    // the other four carry their own. After that the members are read in layout order in the same
    // way.
    std::uint32_t ReadClassRecord(RecordType type, std::size_t offset, int depth) {
        std::int32_t id = 0;
        std::uint32_t classIndex = 0;
        if (type == RecordType::ClassWithId) {
            id = I32("an object id");
            const std::int32_t metadataId = I32("a metadata id");
            const auto found = layouts.find(metadataId);
            // The metadata id is the id of an object, not of a layout. Any earlier class object
            // will do, including one that was itself read from a ClassWithId.
            if (found == layouts.end()) {
                Fail(offset, "ClassWithId refers to the layout of object " +
                                 std::to_string(metadataId) + ", which no earlier class defines");
            }
            classIndex = found->second;
            TraceWith(offset, depth, [&] {
                return "ClassWithId id=" + std::to_string(id) +
                       " metadata=" + std::to_string(metadataId) +
                       " class=" + Quote(graph.classes[classIndex].name);
            });
        } else {
            classIndex = ReadLayout(type, offset, depth, id);
        }
        const std::uint32_t index = NewObject(ObjectKind::Class, id, offset);
        graph.objects[index].classIndex = classIndex;
        // Registered before the members are read, because a nested object may reuse this layout at
        // once: in a linked list, node 1 can hold node 2 as a ClassWithId with metadata id 1.
        // NewObject has already refused duplicate ids, so this always inserts.
        layouts.emplace(id, classIndex);

        // classIndex is set by now, as Describe needs. From here until the pop, an error names
        // this object.
        frames.push_back({index, -1});
        const std::size_t memberCount = graph.classes[classIndex].memberNames.size();
        CountValues(static_cast<std::int64_t>(memberCount), offset);
        // Every value takes at least a byte: a reused layout cannot claim more than the stream has.
        Need(memberCount, "member values");
        std::vector<Value> values;
        values.reserve(memberCount);
        for (std::size_t i = 0; i < memberCount; ++i) {
            frames.back().valueIndex = static_cast<std::int64_t>(i);
            // Fetched afresh on each pass, because the previous member may have added a class and
            // moved the vector.
            const ClassInfo& info = graph.classes[classIndex];
            const bool typed = !info.memberTypes.empty();
            // Primitive members of a typed layout have no record byte in front of them. Asking for
            // a record here would take the first byte of the value for a record type.
            if (typed && info.memberTypes[i].binaryType == BinaryType::Primitive) {
                const std::size_t valueOffset = pos;
                values.push_back(ReadRaw(info.memberTypes[i].primitiveType));
                TraceWith(valueOffset, depth + 1, [&] {
                    const ClassInfo& layout = graph.classes[classIndex];
                    return "value " + layout.memberNames[i] + " = " +
                           PrimitiveTypeName(values.back().type) + " " +
                           internal::DescribePrimitive(values.back().type, values.back().bits,
                                                       graph.decimals);
                });
                continue;
            }
            // Copied: reading the value may add classes and move the layout.
            const std::optional<MemberType> memberType =
                typed ? std::optional<MemberType>(info.memberTypes[i]) : std::nullopt;
            std::int64_t extraNulls = 0;
            // The 0 says that this slot is not in an array, so a null run is refused and
            // extraNulls stays 0.
            values.push_back(ReadSlot(memberType ? &*memberType : nullptr, index,
                                      static_cast<std::uint32_t>(i), depth + 1, 0, extraNulls));
        }
        frames.pop_back();
        // Looked up by index again, since nested objects may have moved the vector. Until this
        // line the object in the graph has no values, which is why references wait in a list.
        graph.objects[index].values = std::move(values);
        return index;
    }

    // The layout part of the four class records that carry one; returns the class index.
    std::uint32_t ReadLayout(RecordType type, std::size_t offset, int depth, std::int32_t& id) {
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        const bool system = type == RecordType::SystemClassWithMembers ||
                            type == RecordType::SystemClassWithMembersAndTypes;
        id = I32("an object id");
        ClassInfo info;
        info.hasMemberTypes = typed;
        info.name = String("a class name");
        const std::int32_t count = I32("a member count");
        if (count < 0) Fail(offset, "class " + Quote(info.name) + " has a negative member count");
        // The limit covers the whole stream, so that many small layouts cannot add up to more than
        // one large one could.
        if (static_cast<std::uint64_t>(count) > limits.maxMemberDefinitions - memberDefinitions) {
            Fail(offset, "more than " + std::to_string(limits.maxMemberDefinitions) +
                             " member definitions in all");
        }
        memberDefinitions += static_cast<std::size_t>(count);
        // Each name takes at least one byte, so this cannot outgrow the stream.
        Need(static_cast<std::size_t>(count), "member names");
        info.memberNames.reserve(static_cast<std::size_t>(count));
        // Members are later found by name, so a repeated name would hide the second one.
        std::unordered_set<std::string> seen;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t nameOffset = pos;
            std::string name = String("a member name");
            if (!seen.insert(name).second) {
                Fail(nameOffset,
                     "class " + Quote(info.name) + " has two members named " + Quote(name));
            }
            info.memberNames.push_back(std::move(name));
        }
        if (typed) {
            // The type codes all come first, and the details follow in a second run. For an Int32
            // member and a String member the bytes are 0, 1 and then 8, so the codes have to be
            // collected before any detail is read.
            Need(static_cast<std::size_t>(count), "member types");
            std::vector<BinaryType> binaryTypes;
            binaryTypes.reserve(static_cast<std::size_t>(count));
            for (std::int32_t i = 0; i < count; ++i)
                binaryTypes.push_back(ReadBinaryType());
            info.memberTypes.reserve(static_cast<std::size_t>(count));
            for (const BinaryType binaryType : binaryTypes) {
                info.memberTypes.push_back(ReadAdditionalInfo(binaryType, offset));
            }
        }
        std::int32_t libraryId = 0;
        if (!system) {
            libraryId = I32("a library id");
            info.libraryName = LibraryName(libraryId, offset);
        }
        // Without types, a primitive member cannot be told from a record. A caller's layout is
        // used only if the class name, the member names in order and the number of types agree,
        // and the first match wins. hasMemberTypes stays false, which records that the stream
        // itself had none.
        if (!typed && count > 0) {
            for (const ClassInfo& known : knownClasses) {
                if (known.name == info.name && known.memberNames == info.memberNames &&
                    known.memberTypes.size() == info.memberNames.size()) {
                    info.memberTypes = known.memberTypes;
                    break;
                }
            }
        }
        TraceWith(offset, depth, [&] {
            std::string text = std::string(RecordTypeName(type)) + " id=" + std::to_string(id) +
                               " class=" + Quote(info.name);
            if (!system) text += " library=" + std::to_string(libraryId);
            text += " members:";
            for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
                text += (i == 0 ? " " : ", ") + info.memberNames[i];
                if (!info.memberTypes.empty()) {
                    text += ' ';
                    text += internal::DescribeMemberType(info.memberTypes[i]);
                }
            }
            if (!typed && !info.memberTypes.empty()) text += " (member types given by the caller)";
            return text;
        });
        // Each layout record adds a class of its own, even if an equal one exists. Sharing comes
        // only from ClassWithId.
        return graph.AddClass(std::move(info));
    }

    // Reads the four array records in three stages: the shape and element type, then the claims
    // checked against the limits, then the elements, either as bare primitives or as one record
    // per slot.
    std::uint32_t ReadArrayRecord(RecordType type, std::size_t offset, int depth) {
        const std::int32_t id = I32("an array id");
        ArrayShape shape = ArrayShape::Single;
        std::vector<std::int32_t> lengths;
        std::vector<std::int32_t> lowerBounds;
        MemberType elementType;
        std::int64_t total = 0;

        // Zero is a valid length. A dimension is tested on its own before it is multiplied in,
        // which keeps the factors of the product small.
        const auto checkLength = [&](std::int32_t length) {
            if (length < 0) {
                Fail(offset, "array " + std::to_string(id) + " has a negative length");
            }
            if (length > limits.maxArrayLength) {
                Fail(offset, "array " + std::to_string(id) + " claims " + std::to_string(length) +
                                 " elements, over the limit of " +
                                 std::to_string(limits.maxArrayLength));
            }
        };

        if (type == RecordType::BinaryArray) {
            const std::size_t shapeOffset = pos;
            const std::uint8_t shapeCode = U8("an array shape");
            if (shapeCode > 5)
                Fail(shapeOffset, "unknown array shape " + std::to_string(shapeCode));
            shape = static_cast<ArrayShape>(shapeCode);
            const std::int32_t rank = I32("an array rank");
            // A jagged array is an array of arrays and has one dimension itself; only the
            // rectangular shapes may have more.
            const bool oneDimension =
                shape == ArrayShape::Single || shape == ArrayShape::SingleOffset ||
                shape == ArrayShape::Jagged || shape == ArrayShape::JaggedOffset;
            if (rank < 1 || rank > limits.maxRank || (oneDimension && rank != 1)) {
                Fail(offset, Article(ArrayShapeName(shape)) + " array cannot have rank " +
                                 std::to_string(rank));
            }
            // Starts at 1 as the neutral factor: lengths 3 and 4 give 12 elements. A length of 0
            // makes the total 0, and the remaining lengths are still read and checked.
            total = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                const std::int32_t length = I32("an array length");
                checkLength(length);
                lengths.push_back(length);
                total *=
                    length;  // each factor is at most maxArrayLength: no overflow before this check
                if (total > limits.maxArrayLength) {
                    Fail(offset, "array " + std::to_string(id) + " claims more than " +
                                     std::to_string(limits.maxArrayLength) + " elements");
                }
            }
            const bool offsets = shape == ArrayShape::SingleOffset ||
                                 shape == ArrayShape::JaggedOffset ||
                                 shape == ArrayShape::RectangularOffset;
            // The lower bounds are in the stream only for the offset shapes. The others get zeros,
            // so that there is one entry per dimension either way.
            for (std::int32_t i = 0; i < rank; ++i) {
                lowerBounds.push_back(offsets ? I32("an array lower bound") : 0);
            }
            elementType = ReadAdditionalInfo(ReadBinaryType(), offset);
        } else {
            const std::int32_t length = I32("an array length");
            checkLength(length);
            total = length;
            lengths = {length};
            lowerBounds = {0};
            if (type == RecordType::ArraySinglePrimitive) {
                elementType = MemberType::Primitive(ReadPrimitiveType());
            } else if (type == RecordType::ArraySingleString) {
                elementType = MemberType::String();
            }  // ArraySingleObject: elements of type Object, the default
        }

        // The array is registered before its elements, so objects nested in it get higher indices.
        // Its shape, lengths and values are filled in at the end.
        const std::uint32_t index = NewObject(ObjectKind::Array, id, offset);
        TraceWith(offset, depth, [&] {
            std::string text = std::string(RecordTypeName(type)) + " id=" + std::to_string(id);
            if (type == RecordType::BinaryArray) {
                text += std::string(" shape=") + ArrayShapeName(shape) + " lengths=[";
                for (std::size_t i = 0; i < lengths.size(); ++i) {
                    text += (i ? "," : "") + std::to_string(lengths[i]);
                }
                text += "]";
                if (shape == ArrayShape::SingleOffset || shape == ArrayShape::JaggedOffset ||
                    shape == ArrayShape::RectangularOffset) {
                    text += " lowerBounds=[";
                    for (std::size_t i = 0; i < lowerBounds.size(); ++i) {
                        text += (i ? "," : "") + std::to_string(lowerBounds[i]);
                    }
                    text += "]";
                }
            } else {
                text += " length=" + std::to_string(total);
            }
            return text + " of " + internal::DescribeMemberType(elementType);
        });

        // Comes before any element is read, so an array that would pass the total is refused as a
        // whole.
        CountValues(total, offset);
        std::vector<Value> values;
        frames.push_back({index, -1});
        if (elementType.binaryType == BinaryType::Primitive) {
            // Raw elements take at least a byte each, so the claim can be checked against the
            // bytes left before anything is reserved.
            const std::size_t size = internal::PrimitiveSize(elementType.primitiveType);
            // Char and Decimal have no fixed size and count as one byte each, the least they can
            // take. An array of 1000 Int32 needs 4000 bytes here and one of 1000 Chars at least
            // 1000.
            const std::uint64_t needed = static_cast<std::uint64_t>(total) * (size ? size : 1);
            if (needed > end - pos) {
                // Asking for one byte more than is left always fails, and Need() picks the
                // message: over the size limit, or cut short.
                Need(end - pos + 1, "array elements");
            }
            values.reserve(static_cast<std::size_t>(total));
            for (std::int64_t i = 0; i < total; ++i) {
                frames.back().valueIndex = i;
                values.push_back(ReadRaw(elementType.primitiveType));
            }
            // A primitive array gets one line for its values, with the first 16 shown, so that a
            // large one does not flood the listing.
            TraceWith(offset, depth + 1, [&] {
                std::string text = "values";
                const std::size_t shown = values.size() < 16 ? values.size() : 16;
                for (std::size_t i = 0; i < shown; ++i) {
                    text += (i ? ", " : " ") + internal::DescribePrimitive(
                                                   values[i].type, values[i].bits, graph.decimals);
                }
                if (shown < values.size()) text += ", ...";
                return text;
            });
        } else {
            // Null runs can stand for many elements in a few bytes: grow as elements arrive.
            for (std::int64_t i = 0; i < total;) {
                frames.back().valueIndex = i;
                std::int64_t extraNulls = 0;
                // The count passed as left includes the current element. With five elements and i
                // at 1 it is 4, so a null run of up to 4 fits.
                values.push_back(ReadSlot(&elementType, index, static_cast<std::uint32_t>(i),
                                          depth + 1, total - i, extraNulls));
                // ReadSlot returns the first null of a run as the value itself, and the rest are
                // added here. A run of 3 at i = 1 gives extraNulls 2, and i moves on to 4.
                values.insert(values.end(), static_cast<std::size_t>(extraNulls), Value::Null());
                i += 1 + extraNulls;
            }
        }
        frames.pop_back();
        // This reference is taken only now, when no further read can move the vector.
        Object& object = graph.objects[index];
        object.shape = shape;
        object.lengths = std::move(lengths);
        object.lowerBounds = std::move(lowerBounds);
        object.elementType = std::move(elementType);
        object.values = std::move(values);
        return index;
    }

    // One value that is a record (or several: libraries may come first). `arrayLeft` is the
    // number of elements still to come in the array being read (0 outside arrays); a null run
    // stores its extra nulls in `extraNulls`.
    Value ReadSlot(const MemberType* type, std::uint32_t owner, std::uint32_t valueIndex, int depth,
                   std::int64_t arrayLeft, std::int64_t& extraNulls) {
        const Slot slot = SlotOf(type);
        if (slot == Slot::Raw) return ReadRaw(type->primitiveType);
        // Only a library record goes round again; the other cases return or fail. Looping instead
        // of recursing means that many libraries in a row use no extra stack, and ReadRecordType
        // counts each of them.
        while (true) {
            const std::size_t offset = pos;
            const RecordType record = ReadRecordType();
            // Names the record and the declared type in one message. It ends in Fail, so nothing
            // after a call to it runs.
            const auto refuse = [&] {
                Fail(offset, Article(RecordTypeName(record)) + " record cannot stand in place of " +
                                 (type ? Article(BinaryTypeName(type->binaryType)) + " value"
                                       : std::string("a value")));
            };
            switch (record) {
                case RecordType::BinaryLibrary:
                    ReadLibrary(offset, depth);
                    continue;
                case RecordType::ObjectNull:
                    Trace(offset, depth, "ObjectNull");
                    return {};
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    const std::int64_t count = record == RecordType::ObjectNullMultiple256
                                                   ? U8("a null count")
                                                   : I32("a null count");
                    // A run fills neighbouring array elements, so it has no meaning for a class
                    // member, even with a count of 1.
                    if (arrayLeft == 0) refuse();
                    if (count < 1) {
                        Fail(offset, "a null run of " + std::to_string(count) + " elements");
                    }
                    // Without this check the array would end up with more values than its lengths
                    // allow.
                    if (count > arrayLeft) {
                        Fail(offset, "a null run of " + std::to_string(count) +
                                         " runs past the end of its array (" +
                                         std::to_string(arrayLeft) + " elements left)");
                    }
                    TraceWith(offset, depth, [&] {
                        return std::string(RecordTypeName(record)) +
                               " count=" + std::to_string(count);
                    });
                    extraNulls = count - 1;
                    return {};
                }
                case RecordType::MemberReference: {
                    const std::int32_t id = I32("a reference");
                    Trace(offset, depth, "MemberReference idRef=" + std::to_string(id));
                    // References are accepted in any slot here, and the slot is stored so that the
                    // target's kind can be checked later. Owner and position are noted instead of
                    // a pointer, since the value still has to move into its object.
                    pending.push_back({owner, valueIndex, id, offset, slot});
                    return Value::Reference(0);  // resolved once the whole stream is read
                }
                case RecordType::MemberPrimitiveTyped: {
                    // The record carries its own type, so it fits only where any value may stand.
                    // A declared primitive would have been bare bytes.
                    if (slot != Slot::Any) refuse();
                    const PrimitiveType primitive = ReadPrimitiveType();
                    const Value value = ReadRaw(primitive);
                    TraceWith(offset, depth, [&] {
                        return std::string("MemberPrimitiveTyped ") + PrimitiveTypeName(primitive) +
                               " " +
                               internal::DescribePrimitive(primitive, value.bits, graph.decimals);
                    });
                    return value;
                }
                case RecordType::BinaryObjectString:
                    // A string fits a String slot and an Any slot, which leaves arrays as the one
                    // case to refuse.
                    if (slot == Slot::Array) refuse();
                    return Value::Reference(ReadObjectRecord(record, offset, depth));
                default:
                    if (IsClassRecord(record) && slot == Slot::Any) {
                        return Value::Reference(ReadObjectRecord(record, offset, depth));
                    }
                    if (IsArrayRecord(record) && (slot == Slot::Any || slot == Slot::Array)) {
                        return Value::Reference(ReadObjectRecord(record, offset, depth));
                    }
                    refuse();
            }
        }
    }

    // ---- after the stream ---------------------------------------------------------------------

    void ResolveReferences() {
        // Every object has its values by now, so owner and valueIndex lead to the placeholder that
        // ReadSlot returned.
        for (const PendingReference& reference : pending) {
            const auto found = objectIndex.find(reference.id);
            const auto fail = [&](const std::string& what) {
                // The frames are empty after the main loop, so Fail would add no location. The
                // owner's description is put in front by hand.
                throw Failure{reference.offset,
                              Describe(reference.owner, reference.valueIndex) + ": " + what};
            };
            if (found == objectIndex.end()) {
                fail("refers to object " + std::to_string(reference.id) +
                     ", which the stream never defines");
            }
            // An Any slot takes every kind. Only the String and Array slots limit what the id may
            // stand for.
            const ObjectKind kind = graph.objects[found->second].kind;
            if (reference.slot == Slot::String && kind != ObjectKind::String) {
                fail("refers to object " + std::to_string(reference.id) +
                     ", which is not a string");
            }
            if (reference.slot == Slot::Array && kind != ObjectKind::Array) {
                fail("refers to object " + std::to_string(reference.id) +
                     ", which is not an array");
            }
            graph.objects[reference.owner].values[reference.valueIndex].object = found->second;
        }
    }

    // The id comes from the header, so a failure points at byte 1, where the root id starts right
    // after the header's type byte.
    void FindRoot() {
        const auto found = objectIndex.find(rootId);
        if (found == objectIndex.end()) {
            throw Failure{
                1, "the root object " + std::to_string(rootId) + " is never defined in the stream"};
        }
        graph.root = found->second;
    }

    // A save graph is a tree with shared leaves; a reference back into its own path would send
    // every walker round in circles, so it is refused here, once, without recursion.
    void RefuseCycles() {
        // OnPath marks an object whose values are still being walked, and Done one that is
        // finished. Only a reference to an OnPath object closes a circle.
        enum : std::uint8_t { Unseen, OnPath, Done };
        std::vector<std::uint8_t> state(graph.objects.size(), Unseen);
        struct Step {
            std::uint32_t object;
            std::size_t next;
        };
        // An explicit stack replaces recursion. Each step remembers which value comes next, so a
        // parent resumes where it left off when a child is done.
        std::vector<Step> path{{graph.root, 0}};
        state[graph.root] = OnPath;
        while (!path.empty()) {
            Step& step = path.back();
            const std::vector<Value>& values = graph.objects[step.object].values;
            if (step.next == values.size()) {
                state[step.object] = Done;
                path.pop_back();
                continue;
            }
            // next is advanced before the value is examined, so the step is already right when the
            // walk returns to it, and the message below subtracts 1 to name the member. After the
            // push_back further down, the step reference may dangle and is not used again.
            const Value& value = values[step.next++];
            if (!value.IsReference()) continue;
            if (state[value.object] == OnPath) {
                throw Failure{objectOffsets[step.object],
                              Describe(step.object, static_cast<std::int64_t>(step.next - 1)) +
                                  ": refers back to " + Describe(value.object, -1) +
                                  ", which contains it (a reference cycle)"};
            }
            // A Done object is skipped, which lets two members share one string and keeps the walk
            // to one pass over each object. If A refers to B and B back to A, A is still OnPath
            // and the check above refuses it.
            if (state[value.object] == Unseen) {
                state[value.object] = OnPath;
                path.push_back({value.object, 0});
            }
        }
    }

    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
    std::size_t end = 0;  // the end of the stream or the size limit, whichever is first
    const ReadLimits& limits;
    const std::vector<ClassInfo>& knownClasses;
    std::vector<RecordEntry>* records;

    Graph graph;
    std::int32_t rootId = 0;
    // Holds strings, arrays and class objects alike, since all three share one range of ids.
    std::unordered_map<std::int32_t, std::uint32_t> objectIndex;  // object id -> index
    std::unordered_map<std::int32_t, std::uint32_t> layouts;      // object id -> class index
    std::unordered_map<std::int32_t, std::string> libraries;
    std::vector<std::size_t> objectOffsets;
    std::vector<PendingReference> pending;
    // Pushed and popped around the contents of each class and array. A failure leaves them in
    // place, which does no harm, as the reader is discarded.
    std::vector<Frame> frames;
    std::size_t recordCount = 0;
    std::size_t valueCount = 0;
    std::size_t memberDefinitions = 0;
};

}  // namespace

// The one place where failures become a return value. On success the error string is left as it
// was, so callers should test the optional and not the text.
std::optional<Graph> Read(std::span<const std::uint8_t> bytes, std::string& error,
                          const ReadOptions& options) {
    try {
        Reader reader(bytes, options);
        return reader.Run();
    } catch (const Failure& failure) {
        error = "at byte " + std::to_string(failure.offset) + ": " + failure.message;
    } catch (const std::bad_alloc&) {
        // Allocation failures count as a failed read too, and so does a container asked for more
        // than it can hold, caught below. Neither has a byte offset to report.
        error = "out of memory while reading the stream";
    } catch (const std::length_error&) {
        error = "out of memory while reading the stream";
    }
    return std::nullopt;
}

}  // namespace engine::nrbf
