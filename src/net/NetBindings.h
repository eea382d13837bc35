#pragma once
// Script-facing members of the network client. The network objects are held by shared
// pointers; scripts see them through these host objects, which share the same object.
#include <memory>

#include "net/PacketBuff.h"
#include "net/RPCServices.h"
#include "net/ServiceConnection.h"
#include "platform/reflect/HostType.h"
#include "platform/reflect/Object.h"

namespace gs {

class PacketBuffObject : public Object {
public:
    GS_HOST_OBJECT(PacketBuffObject)
    explicit PacketBuffObject(std::shared_ptr<PacketBuff> b) : buf(std::move(b)) {}
    std::shared_ptr<PacketBuff> buf;
};

class NetObjectRef : public Object {
public:
    GS_HOST_OBJECT(NetObjectRef)
    explicit NetObjectRef(std::shared_ptr<NetObject> o) : obj(std::move(o)) {}
    std::shared_ptr<NetObject> obj;
};

class PlayerRef : public NetObjectRef {
public:
    GS_HOST_OBJECT(PlayerRef)
    explicit PlayerRef(std::shared_ptr<Player> p) : NetObjectRef(p), player(std::move(p)) {}
    std::shared_ptr<Player> player;
};

class KvoChatRef : public NetObjectRef {
public:
    GS_HOST_OBJECT(KvoChatRef)
    explicit KvoChatRef(std::shared_ptr<KvoChat> c) : NetObjectRef(c), chat(std::move(c)) {}
    std::shared_ptr<KvoChat> chat;
};

class NetGroupRef : public Object {
public:
    GS_HOST_OBJECT(NetGroupRef)
    explicit NetGroupRef(std::shared_ptr<NetGroup> g) : group(std::move(g)) {}
    std::shared_ptr<NetGroup> group;
};

class MessageServiceRef : public Object {
public:
    GS_HOST_OBJECT(MessageServiceRef)
    explicit MessageServiceRef(std::shared_ptr<MessageService> s) : service(std::move(s)) {}
    std::shared_ptr<MessageService> service;
};

class ServiceConnectionRef : public Object {
public:
    GS_HOST_OBJECT(ServiceConnectionRef)
    explicit ServiceConnectionRef(std::shared_ptr<ServiceConnection> c) : conn(std::move(c)) {}
    std::shared_ptr<ServiceConnection> conn;
};

// A host object for a network object: the player and the chat object keep their class.
Ref<NetObjectRef> WrapNetObject(std::shared_ptr<NetObject> obj);

// Binds the network classes under their keywords' host-type names; once per process.
// Must run before anything registers those names as plain types.
void RegisterNetBindings();

}  // namespace gs
