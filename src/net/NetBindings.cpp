// Script-facing members of the network client. Every member checks what a script can get
// wrong (null objects, arrays that are not bytes, ranges past an array) before it reaches
// the native code, which takes raw pointers.
#include "net/NetBindings.h"

#include <mutex>

#include "net/AHuffman.h"
#include "net/CRC.h"
#include "net/MiddleFilter.h"
#include "net/PacketAES.h"
#include "net/RPCManager.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Bind.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/ReflectionErrors.h"

namespace gs {
namespace {

// The manager is process-wide; scripts reach it through GetInstance().
class RPCManagerRef : public Object {
public:
    GS_HOST_OBJECT(RPCManagerRef)
};

// Gives a script an object with a coder of its own. Its binding offers just a factory, and the
// MiddleFilter bindings below use the connection's coders instead of this one.
class AHuffmanRef : public Object {
public:
    GS_HOST_OBJECT(AHuffmanRef)
    AHuffman coder;
};

// Turns a null script argument into an ArgumentNullException that carries the parameter's name,
// before anything is dereferenced. It returns a reference, so callers can reach a member in the
// same expression; ownership stays where it was.
template <class T>
T& Need(T* p, const char* name) {
    if (!p) throw ArgumentNullException(String(name));
    return *p;
}

// Checks the object but not the size it holds. Members that pass on the frame's raw bytes go
// through Frame instead.
PacketBuff& Buf(PacketBuffObject* b, const char* name = "packetBuff") { return *Need(b, name).buf; }

// A script may set any size; the filters, the send pass and GetData take the frame's
// bytes as they are, so the frame must lie inside the array.
PacketBuff& Frame(PacketBuffObject* b) {
    PacketBuff& p = Buf(b);
    // Equal values pass, since a frame may fill its array. With capacity 16, a size of 20 throws
    // here.
    if (p.GetSize() > p.GetCapacity()) throw ArgumentOutOfRangeException(String("size"));
    return p;
}

// Null and a wrong kind of value raise different exceptions, both naming the parameter. The result
// refers to the array's own storage, so what a cipher writes there shows up in the script's array,
// and the reference must not outlive that array.
std::vector<uint8_t>& Bytes(const Value& v, const char* name) {
    if (v.IsNull()) throw ArgumentNullException(String(name));
    auto* arr = v.As<ArrayObject>();
    if (!arr || !arr->IsBytes()) throw ArgumentException(String("byte[] expected"), String(name));
    return arr->Bytes();
}

// [0, size) must lie inside the array.
void CheckSize(const std::vector<uint8_t>& bytes, int64_t size, const char* name) {
    // A size equal to the length passes: for a 16-byte array 16 is accepted and 17 throws. The
    // 64-bit parameter takes both the 16-bit and the signed 32-bit sizes of the callers without
    // loss.
    if (size < 0 || static_cast<uint64_t>(size) > bytes.size()) throw ArgumentOutOfRangeException(String(name));
}

Ref<PacketBuffObject> MakeBuff(std::shared_ptr<PacketBuff> b) { return Ref<PacketBuffObject>(new PacketBuffObject(std::move(b))); }

// Binds the small records. Their Read and Write go through Buf, so a null buffer raises an
// exception naming packetBuff, and they take the record by reference, so Read fills the very
// record it is called on.
void BindRecords() {
    bind<RPCHeader>("RPCHeader")
        .ctor<>()
        .field("uCRC", &RPCHeader::uCRC)
        .field("RPCID", &RPCHeader::RPCID)
        .method("Read", [](RPCHeader& r, PacketBuffObject* b) { r.Read(Buf(b)); })
        .method("Write", [](RPCHeader& r, PacketBuffObject* b) { r.Write(Buf(b)); });
    bind<SessionID>("SessionID")
        .ctor<>()
        .field("serviceId", &SessionID::serviceId)
        .field("socketId", &SessionID::socketId)
        .field("ticketId", &SessionID::ticketId)
        .method("Read", [](SessionID& r, PacketBuffObject* b) { r.Read(Buf(b)); })
        .method("Write", [](SessionID& r, PacketBuffObject* b) { r.Write(Buf(b)); });
    // srvId and subId sit inside the nested pcdId, so they are bound as getter and setter pairs; a
    // script sees them as if they were direct members of the context.
    bind<RPCContext>("RPCContext")
        .ctor<>()
        .field("sessionId", &RPCContext::sessionId)
        .property("srvId", [](const RPCContext& c) { return c.pcdId.srvId; }, [](RPCContext& c, uint8_t v) { c.pcdId.srvId = v; })
        .property("subId", [](const RPCContext& c) { return c.pcdId.subId; }, [](RPCContext& c, uint32_t v) { c.pcdId.subId = v; })
        .method("Read", [](RPCContext& r, PacketBuffObject* b) { r.Read(Buf(b)); })
        .method("Write", [](RPCContext& r, PacketBuffObject* b) { r.Write(Buf(b)); });
    bind<RPCNetID>("RPCNetID")
        .ctor<>()
        .ctor<uint8_t, uint32_t>({arg("serviceId"), arg("objectId")})
        .field("srvId", &RPCNetID::srvId)
        .field("objId", &RPCNetID::objId)
        .method("IsValid", [](const RPCNetID& id) { return id.IsValid(); })
        .method("Read", [](RPCNetID& r, PacketBuffObject* b) { r.Read(Buf(b)); })
        .method("Write", [](RPCNetID& r, PacketBuffObject* b) { r.Write(Buf(b)); });
    bind<RPCMask>("RPCMask")
        .ctor<>()
        .field("low", &RPCMask::low)
        .field("high", &RPCMask::high)
        .method("IsUpdated", [](const RPCMask& m, uint16_t bit) { return m.IsUpdated(bit); })
        .method("Read", [](RPCMask& r, PacketBuffObject* b) { r.Read(Buf(b)); })
        .method("Write", [](RPCMask& r, PacketBuffObject* b) { r.Write(Buf(b)); });
}

// Binds the frame buffer. The Write overloads share one name and differ by argument type, so the
// type of the script's value decides which native Write runs. Overloads for RPCNetID, RPCMask and
// RPCContext work on a local copy, as their arguments arrive const.
void BindPacketBuff() {
    using B = PacketBuffObject;
    auto b = bind<B>("PacketBuff");
    // The header and context getters return copies. A script that changes a field of such a copy
    // must assign the whole record back, or the buffer keeps its former values.
    b.factory([] { return MakeBuff(std::make_shared<PacketBuff>()); })
        .factory([](uint16_t capacity) { return MakeBuff(std::make_shared<PacketBuff>(capacity)); }, {arg("capacity")})
        .static_method("CreateInstance", [] { return MakeBuff(std::shared_ptr<PacketBuff>(PacketBuff::CreateInstance())); })
        .static_method("ClearPool", [] { PacketBuff::ClearPool(); })
        .static_method("PoolCount", [] { return static_cast<int32_t>(PacketBuff::PoolCount()); })
        .property("header", [](B& o) { return o.buf->header; }, [](B& o, const RPCHeader& v) { o.buf->header = v; })
        .property("context", [](B& o) { return o.buf->context; }, [](B& o, const RPCContext& v) { o.buf->context = v; })
        .property("bNeedCompressAndEncrypt", [](B& o) { return o.buf->bNeedCompressAndEncrypt; },
                  [](B& o, bool v) { o.buf->bNeedCompressAndEncrypt = v; })
        .method("GetCapacity", [](B& o) { return o.buf->GetCapacity(); })
        .method("GetSize", [](B& o) { return o.buf->GetSize(); })
        .method("GetCursor", [](B& o) { return o.buf->GetCursor(); })
        .method("SetSize", [](B& o, uint16_t v) { o.buf->SetSize(v); })
        .method("SetCursor", [](B& o, uint16_t v) { o.buf->SetCursor(v); })
        .method("Remaining", [](B& o) { return static_cast<int64_t>(o.buf->Remaining()); })
        .method("GetData", [](B& o) {
            // SetSize takes a script's number without a check here, so the size is compared with
            // the capacity before the raw pointer is read.
            PacketBuff& p = Frame(&o);
            // The array is as long as the frame's size, not its capacity.
            return ArrayObject::FromBytes(p.GetData(), p.GetSize());
        })
        .method("SetData", [](B& o, const Value& data, uint16_t size, uint16_t capacity) {
            auto& bytes = Bytes(data, "newData");
            // SetData receives a bare pointer that carries no length, so this is the place to
            // compare the size with the array. A 10-byte array with a newSize of 12 throws.
            CheckSize(bytes, size, "newSize");
            o.buf->SetData(bytes.data(), size, capacity);
        })
        .method("WritePackHeader", [](B& o, uint16_t id) { o.buf->WritePackHeader(id); })
        .method("WritePackHeader", [](B& o, uint16_t id, const RPCContext& c) { o.buf->WritePackHeader(id, c); })
        .method("WritePackSize", [](B& o) { o.buf->WritePackSize(); })
        .method("WriteLittleUniNull", [](B& o, const String& v) { o.buf->WriteLittleUniNull(v); })
        .method("Write", [](B& o, bool v) { o.buf->Write(v); })
        .method("Write", [](B& o, uint8_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, uint16_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, uint32_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, uint64_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, int16_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, int32_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, int64_t v) { o.buf->Write(v); })
        .method("Write", [](B& o, float v) { o.buf->Write(v); })
        .method("Write", [](B& o, double v) { o.buf->Write(v); })
        .method("Write", [](B& o, const String& v) { o.buf->Write(v); })
        .method("Write", [](B& o, NetObjectRef* obj) { o.buf->WriteRecord(Need(obj, "obj").obj.get()); })
        .method("Write", [](B& o, const RPCNetID& v) { RPCNetID c = v; o.buf->Write(c); })
        .method("Write", [](B& o, const RPCMask& v) { RPCMask c = v; o.buf->Write(c); })
        .method("Write", [](B& o, const RPCContext& v) { RPCContext c = v; o.buf->Write(c); })
        .method("Read", [](B& o, NetObjectRef* obj) { o.buf->ReadRecord(obj ? obj->obj.get() : nullptr); })
        .method("Read", [](B& o, NetGroupRef* grp) { o.buf->ReadRecord(grp ? grp->group.get() : nullptr); })
        .method("ReadNetObjectRef", [](B& o, NetObjectRef* obj) { o.buf->ReadNetObjectRef(obj ? obj->obj.get() : nullptr); });
    // byte[] among the Write overloads: typed, so the binder tells it from the others.
    std::vector<ParameterInfo> ps(1);
    ps[0].name = String("bytes");
    ps[0].type = CoreTypes().Byte->MakeArrayType();
    // Added to the type directly because the parameter type has to be spelled out: a lambda taking
    // a Value would not say that it wants a byte array. The cast is needed since TypeOf yields a
    // const type.
    const_cast<HostType*>(TypeOf<B>())->AddMethod(String("Write"), false, CoreTypes().Void, ps, [](const Value& self, const Value* a) {
        // This entry receives untyped values, so the target object is checked by hand where the
        // typed lambdas above get theirs as B.
        auto* o = self.As<B>();
        if (!o) throw TargetException(String("Object does not match target type."));
        // Null is still rejected here by Bytes, under the name of the declared parameter.
        o->buf->WriteBytes(Bytes(a[0], "bytes"));
        return Value();
    });
}

// Binds the net objects. The script-side classes are thin wrappers around shared native objects,
// and Player and KvoChat name NetObject as their base so that its members apply to them too.
void BindObjects() {
    using N = NetObjectRef;
    // CreateObject passes its result through WrapNetObject, so a script gets the wrapper that fits
    // the real type, or null when there is no object. The m_netId and m_updateMask getters return
    // copies that must be assigned back after a change, here and in NetGroup.
    bind<N>("NetObject")
        .factory([] { return Ref<N>(new N(std::make_shared<NetObject>())); })
        .static_method("CreateObject", [](uint32_t classID) { return WrapNetObject(NetObject::CreateObject(classID)); })
        .property("classId", [](N& o) { return o.obj->classId; }, [](N& o, uint16_t v) { o.obj->classId = v; })
        .property("m_netId", [](N& o) { return o.obj->m_netId; }, [](N& o, const RPCNetID& v) { o.obj->m_netId = v; })
        .property("m_updateMask", [](N& o) { return o.obj->m_updateMask; },
                  [](N& o, const RPCMask& v) { o.obj->m_updateMask = v; })
        .method("Read", [](N& o, PacketBuffObject* b) { o.obj->Read(Buf(b)); })
        .method("Write", [](N& o, PacketBuffObject* b) { o.obj->Write(Buf(b)); })
        .method("Process", [](N& o, uint16_t id, PacketBuffObject* b) { o.obj->Process(id, Buf(b, "pwBuf")); })
        .method("UpdateAttribute", [](N& o, PacketBuffObject* b) { o.obj->UpdateAttribute(Buf(b)); })
        .method("SendRequest", [](N& o, const RPCMask& m) { o.obj->SendRequest(m); })
        .method("WriteMask", [](N& o, PacketBuffObject* b, const RPCMask& m) { o.obj->WriteMask(Buf(b), m); })
        .method("ReadMask", [](N& o, PacketBuffObject* b) { o.obj->ReadMask(Buf(b)); });

    using G = NetGroupRef;
    // GetChild builds a new wrapper at each call. Two calls with the same index can give different
    // script objects around one native object, so wrappers should not be compared by identity. Add
    // rejects null before the group is touched.
    bind<G>("NetGroup")
        .factory([] { return Ref<G>(new G(std::make_shared<NetGroup>())); })
        .property("classId", [](G& g) { return g.group->classId; }, [](G& g, uint16_t v) { g.group->classId = v; })
        .property("m_netId", [](G& g) { return g.group->m_netId; }, [](G& g, const RPCNetID& v) { g.group->m_netId = v; })
        .property("m_updateMask", [](G& g) { return g.group->m_updateMask; },
                  [](G& g, const RPCMask& v) { g.group->m_updateMask = v; })
        .method("Read", [](G& g, PacketBuffObject* b) { g.group->Read(Buf(b)); })
        .method("Write", [](G& g, PacketBuffObject* b) { g.group->Write(Buf(b)); })
        .method("GetCount", [](G& g) { return g.group->GetCount(); })
        .method("GetChild", [](G& g, int32_t i) { return WrapNetObject(g.group->GetChild(i)); })
        .method("Add", [](G& g, NetObjectRef* o) { g.group->Add(Need(o, "obj").obj); })
        .method("Clear", [](G& g) { g.group->Clear(); });

    using P = PlayerRef;
    bind<P>("Player")
        .base<N>()
        .factory([] { return Ref<P>(new P(std::make_shared<Player>())); })
        .method("SendComman", [](P& p, const String& json) { p.player->SendComman(json); })
        .method("ResendLastComman", [](P& p) { p.player->ResendLastComman(); })
        .method("Heartbeat", [](P& p) { p.player->Heartbeat(); })
        .static_method("Clear", [] { Player::Clear(); })
        .static_method("LastJson", [] {
            // No remembered text comes back as an empty Value, which keeps it apart from a text
            // that is present but empty. Both branches build a Value because the lambda needs one
            // return type.
            auto last = Player::LastJson();
            return last ? Value(*last) : Value();
        })
        .static_method("InitSecretMap", [] { return Player::InitSecretMap(); });

    using K = KvoChatRef;
    bind<K>("KvoChat")
        .base<N>()
        .factory([] { return Ref<K>(new K(std::make_shared<KvoChat>())); })
        .property("json", [](K& k) { return k.chat->json(); }, [](K& k, const String& v) { k.chat->set_json(v); })
        .static_method("InitSecretMap", [] { return KvoChat::InitSecretMap(); });
}

// Binds the login service, the connection and the manager. Most of the members forward to static
// functions or to the process-wide manager, so they act on shared state whichever script object
// they are called through.
void BindServices() {
    using M = MessageServiceRef;
    bind<M>("MessageService")
        .factory([] { return Ref<M>(new M(std::make_shared<MessageService>())); })
        .static_method("InitSecretMap", [] { return MessageService::InitSecretMap(); })
        .static_method("StartLogin",
                       [](uint32_t ip, const String& name, const String& password, bool reconnect, int32_t acctType,
                          int32_t serverID, int32_t dump) {
                           MessageService::StartLogin(ip, name, password, reconnect, acctType, serverID, dump);
                       })
        .static_method("Reconnect",
                       [](const String& name, const String& password, int32_t acctType, int32_t serverID, int32_t dump) {
                           // Takes neither the ip nor the reconnect flag that StartLogin asks for;
                           // the other arguments keep their order.
                           MessageService::Reconnect(name, password, acctType, serverID, dump);
                       })
        .static_method("GetServiceTime", [] { MessageService::GetServiceTime(); });

    using C = ServiceConnectionRef;
    // The state properties are single atomic loads and stores, so two of them read one after the
    // other need not describe the same moment. IsReconnect is static and therefore shared by all
    // connections.
    bind<C>("ServiceConnection")
        .factory([] { return Ref<C>(new C(std::make_shared<ServiceConnection>())); })
        .property("socketReady", [](C& c) { return c.conn->socketReady.load(); }, [](C& c, bool v) { c.conn->socketReady = v; })
        .property("aesReady", [](C& c) { return c.conn->aesReady.load(); }, [](C& c, bool v) { c.conn->aesReady = v; })
        .property("internetReachability", [](C& c) { return c.conn->internetReachability.load(); },
                  [](C& c, int32_t v) { c.conn->internetReachability = v; })
        .static_property("IsReconnect", [] { return ServiceConnection::IsReconnect.load(); },
                         [](bool v) { ServiceConnection::IsReconnect = v; })
        .method("ShowReconnectMSGBox", [](C& c) { c.conn->ShowReconnectMSGBox(); })
        .method("Send", [](C& c, PacketBuffObject* b, bool isSecret) {
            // The queue takes a buffer of its own: the script keeps its object.
            auto copy = PacketBuff::CreateInstance();
            *copy = Frame(b);
            // Handing the buffer over by move leaves this lambda without a claim on it, and later
            // writes to the script's object do not reach the queued frame. A script that leaves
            // out isSecret gets true.
            c.conn->Send(std::move(copy), isSecret);
        }, {arg("packetBuff"), arg("isSecret") = Value(true)})
        .static_method("SendQueueCount", [] { return static_cast<int32_t>(ServiceConnection::SendQueueCount()); })
        .static_method("OldSendQueueCount", [] { return static_cast<int32_t>(ServiceConnection::OldSendQueueCount()); })
        .static_method("ClearSendQueue", [] { ServiceConnection::ClearSendQueue(); })
        .static_method("ReSendOldQueue", [] { ServiceConnection::ReSendOldQueue(); });

    using R = RPCManagerRef;
    // There is no factory: a script gets the object from GetInstance. The members ignore the
    // object they are called on and ask the native manager each time.
    bind<R>("RPCManager")
        .static_method("GetInstance", [] {
            // A function-local static gives the same wrapper at each call, so scripts can compare
            // it by identity. The line below also makes sure that the native manager has been
            // asked for by then.
            static Ref<R> one(new R());
            (void)RPCManager::GetInstance();
            return one;
        })
        // A 32-bit count on the script side, as the scripts declare it.
        .property("UploadTraffic", [](R&) { return static_cast<int32_t>(RPCManager::GetInstance().UploadTraffic.load()); })
        .property("running", [](R&) { return RPCManager::GetInstance().running.load(); })
        .property("Decoding", [](R&) { return RPCManager::GetInstance().Decoding.load(); })
        .method("FindNetObject", [](R&, const RPCNetID& id) { return WrapNetObject(RPCManager::GetInstance().FindNetObject(id)); })
        .method("RegisterNetObject", [](R&, NetObjectRef* o, const RPCNetID& id) {
            // Registration passes the shared pointer, while unregistering passes a reference to
            // the object. A null wrapper throws in both before the call is made.
            RPCManager::GetInstance().RegisterNetObject(Need(o, "obj").obj, id);
        })
        .method("UnregisterNetObject", [](R&, NetObjectRef* o) { RPCManager::GetInstance().UnregisterNetObject(*Need(o, "obj").obj); })
        .method("NetObjectCount", [](R&) { return static_cast<int32_t>(RPCManager::GetInstance().NetObjectCount()); });
}

// Binds the byte-level codecs. They take bare pointers, so array arguments are checked for null,
// element type and, where the native side gets no length, size.
void BindCodecs() {
    bind_static("CRC")
        .static_method("CRC32", [](const Value& data, int32_t startIndex, int32_t size) {
            auto& bytes = Bytes(data, "btStruct");
            CheckSize(bytes, size, "size");
            // Only the sign is tested, because size is an end index and a start at or past it
            // yields 0. For a 10-byte array, start 4 with size 10 covers bytes 4 to 9.
            if (startIndex < 0) throw ArgumentOutOfRangeException(String("startIndex"));
            return CRC::CRC32(bytes.data(), startIndex, size);
        });
    bind_static("PacketAES")
        .static_method("KeyExpansion", [](const Value& key, uint16_t keySize) {
            // A null key is passed on to the native function instead of being rejected, unlike the
            // null data of Encrypt and Decrypt below.
            if (key.IsNull()) return PacketAES::KeyExpansion(nullptr, keySize);
            auto& bytes = Bytes(key, "keyData");
            // The whole vector goes along, so the callee can see its length; the FileAES variant
            // passes a pointer and needs CheckSize first.
            return PacketAES::KeyExpansion(bytes, keySize);
        })
        .static_method("Encrypt", [](const Value& data, uint16_t size, uint32_t secret) {
            auto& bytes = Bytes(data, "data");
            CheckSize(bytes, size, "size");
            // Nothing is returned: the cipher is given the script's own array to work on.
            PacketAES::Encrypt(bytes.data(), size, secret);
        })
        .static_method("Decrypt", [](const Value& data, uint16_t size, uint32_t secret) {
            auto& bytes = Bytes(data, "data");
            CheckSize(bytes, size, "size");
            PacketAES::Decrypt(bytes.data(), size, secret);
        });
    bind_static("FileAES")
        .static_method("KeyExpansion", [](const Value& key, int32_t keySize) {
            // Null skips the size check, as there is no array to compare keySize with.
            if (key.IsNull()) return FileAES::KeyExpansion(nullptr, keySize);
            auto& bytes = Bytes(key, "keyData");
            CheckSize(bytes, keySize, "keySize");
            return FileAES::KeyExpansion(bytes.data(), keySize);
        })
        .static_method("Decrypt", [](const Value& data, int32_t size, uint32_t secret) {
            auto& bytes = Bytes(data, "data");
            CheckSize(bytes, size, "size");
            auto out = FileAES::Decrypt(bytes, size, secret);
            // The new array takes its length from the decrypted output, not from the size
            // argument, so the two may differ. This variant hands back a result where PacketAES
            // works on the given array.
            return ArrayObject::FromBytes(out.data(), out.size());
        });
    // Each member checks the frame through Frame first. Compress and Decompress use the current
    // connection's coders, and coding a body changes their trees, so a call from a script alters
    // the codes of all later frames. The other end has to process the same frames in the same
    // order to follow.
    bind_static("MiddleFilter")
        .static_method("UpdateCRC", [](PacketBuffObject* b) { MiddleFilter::UpdateCRC(Frame(b)); })
        .static_method("IsValidCRC", [](PacketBuffObject* b) { return MiddleFilter::IsValidCRC(Frame(b)); })
        .static_method("Compress", [](PacketBuffObject* b) { MiddleFilter::Compress(&Frame(b)); })
        .static_method("Decompress", [](PacketBuffObject* b) { MiddleFilter::Decompress(&Frame(b)); })
        .static_method("Encrypt", [](PacketBuffObject* b, uint32_t secret) { MiddleFilter::Encrypt(&Frame(b), secret); })
        .static_method("Decrypt", [](PacketBuffObject* b, uint32_t secret) { MiddleFilter::Decrypt(&Frame(b), secret); });
    bind<AHuffmanRef>("AHuffman").factory([] { return Ref<AHuffmanRef>(new AHuffmanRef()); });
}

}  // namespace

// Chooses the script class by the object's real type and shares ownership with the native side.
// Each call makes a new wrapper, even for an object that was wrapped before.
Ref<NetObjectRef> WrapNetObject(std::shared_ptr<NetObject> obj) {
    // An absent object becomes an empty reference, so lookups that find nothing need no test of
    // their own.
    if (!obj) return Ref<NetObjectRef>();
    // The derived types are tried before the general wrapper at the end, which would fit them as
    // well but would hide members such as SendComman.
    if (auto p = std::dynamic_pointer_cast<Player>(obj)) return Ref<NetObjectRef>(new PlayerRef(std::move(p)));
    if (auto c = std::dynamic_pointer_cast<KvoChat>(obj)) return Ref<NetObjectRef>(new KvoChatRef(std::move(c)));
    return Ref<NetObjectRef>(new NetObjectRef(std::move(obj)));
}

// Repeated and concurrent calls are allowed: call_once runs the block a single time and makes
// other callers wait until it is done. Without it the types and the byte array overload of Write
// would be added again. If the block throws, the flag stays unset and the next call starts over.
void RegisterNetBindings() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The records come first, since the groups after them use these types for properties and
        // arguments.
        BindRecords();
        BindPacketBuff();
        BindObjects();
        BindServices();
        BindCodecs();
    });
}

}  // namespace gs
