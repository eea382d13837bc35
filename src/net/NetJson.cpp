#include "net/NetJson.h"

#include "net/NetLog.h"
#include "net/NetText.h"
#include "platform/clr/Exceptions.h"
#include "platform/reflect/Collections.h"
#include "platform/reflect/Convert.h"
#include "platform/reflect/Json.h"

namespace gs::net {

std::optional<Value> ParseJsonText(const String& text) {
    try {
        return Json::Parse(text);
    } catch (const FormatException& e) {
        LogWarning(Text("ParseJsonText:", e.Message()));
        return std::nullopt;
    }
}

int32_t CommandRet(const Value& table) {
    const auto* d = table.As<DictionaryObject>();
    if (!d) return 0;
    Value ret;
    if (!d->TryGetValue(Value(String("ret")), ret)) return 0;
    return BoxConvert::ToInt32(ret);   // null 0, doubles half to even, texts parsed, else throws
}

}  // namespace gs::net
