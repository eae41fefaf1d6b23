/*
 * Gives argument kinds printable names and keeps one table, shared by the whole process, from a
 * message's hash to its name.
 */
#include "platform/messages/Message.h"

#include <string>
#include <unordered_map>

#include "platform/base/Log.h"

namespace gf {

const char* MessageArgKindName(MessageArgKind kind) {
    switch (kind) {
        case MessageArgKind::None: return "none";
        case MessageArgKind::Int: return "int";
        case MessageArgKind::Float: return "float";
        case MessageArgKind::Bool: return "bool";
        case MessageArgKind::Object: return "object";
        case MessageArgKind::Damage: return "DamagePackage";
    }
    return "?";
}

void RegisterMessageName(MessageId id, std::string_view name) {
    static std::unordered_map<MessageId, std::string> names;
    // try_emplace leaves an existing entry alone, so the first name stays: repeating it is silent,
    // and a different name is reported each time.
    auto [it, inserted] = names.try_emplace(id, name);
    if (!inserted && it->second != name) {
        ReportMisuse("message names \"" + it->second + "\" and \"" + std::string(name) + "\" share one hash");
    }
}

}  // namespace gf
