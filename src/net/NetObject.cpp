#include <string>

#include "net/NetSession.h"
#include "net/NetLog.h"
#include "net/NetSettings.h"
#include "net/NetText.h"
#include "net/PacketBuff.h"
#include "net/RPCManager.h"
#include "net/RPCServices.h"
#include "platform/clr/Exceptions.h"

namespace gs {

NetSettings& GetNetSettings() {
    static auto* settings = new NetSettings();
    return *settings;
}

void PacketBuff::WritePackHeader(uint16_t RPCID) { WritePackHeader(RPCID, NetSession::Get().gContext); }

std::shared_ptr<NetObject> NetObject::CreateObject(uint32_t classID) {
    if (classID == KvoChat_CLASSID) return std::make_shared<KvoChat>();
    if (classID == Player_CLASSID) return std::make_shared<Player>();
    net::LogWarning(net::Text("ClassID:" + std::to_string(classID), "is not define"));
    return nullptr;
}

void NetObject::Read(PacketBuff& p) {
    if (classId == 0) {
        net::LogInfo(String("RPC Warning:NetObject Read:null object,classId=0"));
        return;
    }
    RPCNetID id;
    id.Read(p);
    if (id.IsValid()) {
        auto self = weak_from_this().lock();
        auto& mgr = RPCManager::GetInstance();
        auto found = mgr.FindNetObject(id);
        if (self && found != self) {
            if (found) mgr.UnregisterNetObject(*found);
            mgr.RegisterNetObject(self, id);
        }
    }
    m_netId = id;
    ReadMask(p);
    UpdateAttribute(p);
}

void NetObject::Write(PacketBuff& p) {
    p.Write(classId);
    m_netId.Write(p);
    m_updateMask.Write(p);
}

void NetObject::Process(uint16_t, PacketBuff&) {}
void NetObject::UpdateAttribute(PacketBuff&) {}
void NetObject::SendRequest(RPCMask) {}
void NetObject::WriteMask(PacketBuff&, RPCMask) {}
void NetObject::ReadMask(PacketBuff& p) { m_updateMask.Read(p); }

void NetGroup::Read(PacketBuff& p) {
    p.Read(classId);
    m_netId.Read(p);
    m_updateMask.Read(p);
    uint16_t count = 0;
    p.Read(count);
    // Each child starts with its 2-byte class id.
    if (count * 2u > p.Remaining()) throw IndexOutOfRangeException(net::Text("Warning R0004:Out Of Range.RPCID:", p.header.RPCID));
    for (uint16_t i = 0; i < count; ++i) {
        uint16_t childClass = 0;
        p.Read(childClass);
        auto obj = NetObject::CreateObject(childClass);
        p.ReadNetObjectRef(obj.get());
        objList.insert(objList.begin() + i, std::move(obj));
    }
}

std::shared_ptr<NetObject> NetGroup::GetChild(int32_t i) const {
    if (i < 0) throw ArgumentOutOfRangeException(String("index"));
    if (i >= GetCount()) return nullptr;
    return objList[static_cast<std::size_t>(i)];
}

}  // namespace gs
