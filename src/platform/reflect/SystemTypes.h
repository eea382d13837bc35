#pragma once
// Host objects behind the standard-library types bound in SystemTypes.cpp.
#include <cstdio>

#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs {

// System.Threading.Thread as scripts see it: the calling thread (CurrentThread) and the
// statics. Scripts start threads through the script host, not through this type.
class ThreadObject final : public Object {
public:
    GS_HOST_OBJECT(ThreadObject)
    static Ref<ThreadObject> Current();
    int32_t id = 0;
    String name;
    bool nameSet = false;
    bool background = false;
};

enum class FileMode { CreateNew = 1, Create = 2, Open = 3, OpenOrCreate = 4, Truncate = 5, Append = 6 };
enum class FileAccess { Read = 1, Write = 2, ReadWrite = 3 };
enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

// System.IO.FileStream over a file of the local file system.
class FileStreamObject final : public Object {
public:
    GS_HOST_OBJECT(FileStreamObject)
    // IOException (or its FileNotFound text) when the file cannot be opened in that mode;
    // ArgumentException for a mode that contradicts the access.
    FileStreamObject(const String& path, FileMode mode, FileAccess access);
    ~FileStreamObject() override;
    int32_t Read(std::vector<uint8_t>& buffer, int32_t offset, int32_t count);
    void Write(const std::vector<uint8_t>& buffer, int32_t offset, int32_t count);
    int64_t Seek(int64_t offset, SeekOrigin origin);
    int64_t Length();
    int64_t Position();
    void SetLength(int64_t length);
    void Flush();
    void Close();
    bool CanRead() const noexcept { return file_ && access_ != FileAccess::Write; }
    bool CanWrite() const noexcept { return file_ && access_ != FileAccess::Read; }
    const String& Name() const noexcept { return path_; }

private:
    std::FILE* Open() const;   // ObjectDisposedException once closed
    String path_;
    FileAccess access_;
    bool append_ = false;
    std::FILE* file_ = nullptr;
};

// System.Type: the type object a script holds (`x.GetType()`), one per HostType, so two
// type objects of one type are the same object.
class TypeObject final : public Object {
public:
    GS_HOST_OBJECT(TypeObject)
    static Ref<TypeObject> Of(const HostType* t);   // null for null
    const HostType* Type() const noexcept { return type_; }
    String ToString() const override;

private:
    explicit TypeObject(const HostType* t) : type_(t) {}
    const HostType* type_;
};

// The HostType a script passes as a type object (null for null); ArgumentException for any
// other value.
const HostType* HostTypeOfTypeObject(const Value& v);

}  // namespace gs
