#pragma once
// MS-NRBF, the record format of the .NET binary formatter, which the save file is written in.
//
// Read() turns a stream into a Graph: every object record becomes an Object, every reference is
// resolved to the index of the object it names, and the root is known. Nothing in it depends on a
// type name, a library name or an object id; callers find what they need by member names and by
// following references. Write() turns a Graph into the records a standard formatter writes for it:
// objects breadth-first from the root, ids in first-use order, strings inline at first use,
// repeated class layouts as ClassWithId, null runs folded.
//
// Hostile input is an error, never a crash, a hang or an allocation sized from a claim in the
// stream: ReadLimits bounds depth, records, objects, values, array lengths, string lengths and the
// stream size, and ids must be defined once, referenced only when defined, and form no cycle.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

// The numeric values are the format's own codes.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class ArrayShape : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

const char* RecordTypeName(RecordType type);
const char* PrimitiveTypeName(PrimitiveType type);
const char* BinaryTypeName(BinaryType type);
const char* ArrayShapeName(ArrayShape shape);

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Null;  // Primitive and PrimitiveArray only
    std::string className;                              // SystemClass and Class only
    std::string libraryName;                            // Class only

    static MemberType Primitive(PrimitiveType type);
    static MemberType String();
    static MemberType SystemClass(std::string className);
    static MemberType Class(std::string className, std::string libraryName);
    bool operator==(const MemberType&) const = default;
};

// A class layout. Objects of one class share it.
struct ClassInfo {
    std::string name;
    std::string libraryName;  // empty for a system class (no BinaryLibrary)
    std::vector<std::string> memberNames;
    // False for layouts recorded without types (ClassWithMembers, SystemClassWithMembers).
    bool hasMemberTypes = true;
    // One per member, or empty for an untyped layout whose types are not known: every value is
    // then a record of its own.
    std::vector<MemberType> memberTypes;

    // The position of a member, or -1.
    int MemberIndex(std::string_view memberName) const;
    bool operator==(const ClassInfo&) const = default;
};

// One member value or array element: null, a primitive, or a reference to an object of the graph.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;  // Primitive only
    std::uint32_t object = 0;                  // Reference only: index into Graph::objects
    // Primitive only. Signed integers sign-extended, unsigned ones zero-extended; Boolean 0 or 1;
    // Char the UTF-16 code unit; Single and Double their IEEE bits; TimeSpan and DateTime the raw
    // 64-bit tick word; Decimal the index of its text in Graph::decimals.
    std::uint64_t bits = 0;

    static Value Null() { return {}; }
    static Value Reference(std::uint32_t objectIndex);
    static Value Primitive(PrimitiveType type, std::uint64_t bits);
    static Value Int32(std::int32_t value);
    static Value Boolean(bool value);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsReference() const { return kind == Kind::Reference; }
    bool Is(PrimitiveType primitive) const { return kind == Kind::Primitive && type == primitive; }
    std::int64_t AsSigned() const { return static_cast<std::int64_t>(bits); }
    bool operator==(const Value&) const = default;
};

enum class ObjectKind : std::uint8_t { Class, Array, String };

struct Object {
    ObjectKind kind = ObjectKind::Class;
    std::int32_t id = 0;  // as read; Write assigns its own
    // Class: index into Graph::classes.
    std::uint32_t classIndex = 0;
    // Class: the member values in member order. Array: the elements in row-major order.
    std::vector<Value> values;
    // Array only.
    ArrayShape shape = ArrayShape::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension; zeros unless an offset shape
    MemberType elementType;
    // String only (UTF-8).
    std::string text;
};

struct Graph {
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::vector<std::string> decimals;  // texts of Decimal values
    std::uint32_t root = 0;             // index into objects
    std::size_t streamLength = 0;       // Read: bytes up to and including MessageEnd

    std::uint32_t AddClass(ClassInfo info);
    Value AddString(std::string text);
    Value AddClassObject(std::uint32_t classIndex, std::vector<Value> values);
    // A single-dimension, zero-based array.
    Value AddArray(MemberType elementType, std::vector<Value> elements);

    // The object a value refers to; nullptr for null and primitive values.
    const Object* Find(const Value& value) const;
    // A class object's value of the named member; nullptr when it has no such member.
    const Value* Member(const Object& object, std::string_view memberName) const;
    const ClassInfo& ClassOf(const Object& object) const { return classes[object.classIndex]; }
};

struct ReadLimits {
    std::size_t maxBytes = std::size_t{16} << 20;  // the stream up to MessageEnd
    int maxDepth = 64;                             // records nested inside records
    std::size_t maxRecords = std::size_t{1} << 20;
    std::size_t maxObjects = std::size_t{1} << 16;
    std::size_t maxValues = std::size_t{1} << 20;             // member values and array elements
    std::size_t maxMemberDefinitions = std::size_t{1} << 16;  // over all class layouts
    std::int64_t maxArrayLength = std::int64_t{1} << 20;
    std::int32_t maxStringBytes = std::int32_t{1} << 20;
    std::int32_t maxRank = 32;
};

// One line of a record listing (savetool records).
struct RecordEntry {
    std::size_t offset = 0;
    int depth = 0;  // nesting inside other records
    std::string text;
};

struct ReadOptions {
    ReadLimits limits;
    // Member types for layouts recorded without them (ClassWithMembers, SystemClassWithMembers),
    // matched by class name and member names. Such records hold primitive members as bare bytes
    // that only the types can tell apart; without a match every value must be a record.
    std::vector<ClassInfo> knownClasses;
    // When set, receives one entry per record read (and per raw member value), also for a
    // stream that fails: the entries up to the failure.
    std::vector<RecordEntry>* records = nullptr;
};

// Reads one stream from the start of `bytes`; bytes after MessageEnd are ignored. nullopt with
// `error` set to one sentence naming the byte offset, the object and member, and the fault.
std::optional<Graph> Read(std::span<const std::uint8_t> bytes, std::string& error,
                          const ReadOptions& options = {});

// The stream for `graph`; nullopt with `error` set when the graph is inconsistent (an index out
// of range, a value that does not fit its declared type).
std::optional<std::vector<std::uint8_t>> Write(const Graph& graph, std::string& error);

}  // namespace engine::nrbf
