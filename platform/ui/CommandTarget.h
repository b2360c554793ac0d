#pragma once
// Command ids and their handlers. A window, a document or the application registers the commands it
// handles (and, where it decides whether a command is available, an update handler); the command
// router offers each command to the targets in turn.
#include <functional>
#include <map>
#include <string>

namespace platform {

// What an update handler decides for one command while the menus and tools are refreshed.
struct CommandUpdate {
    int id = 0;
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
    void Enable(bool on) { enabled = on; }
    void SetCheck(bool on) {
        checkable = true;
        checked = on;
    }
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    void OnCommand(int id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
    void OnUpdateCommand(int id, std::function<void(CommandUpdate&)> update) {
        m_updates[id] = std::move(update);
    }
    void RemoveCommand(int id) {
        m_handlers.erase(id);
        m_updates.erase(id);
    }

    bool HasCommand(int id) const { return m_handlers.count(id) != 0; }
    bool HasUpdate(int id) const { return m_updates.count(id) != 0; }
    // Runs the handler; false when this target has none.
    bool ExecuteCommand(int id) {
        auto it = m_handlers.find(id);
        if (it == m_handlers.end())
            return false;
        // A copy, so that a handler may replace or remove itself.
        auto handler = it->second;
        handler();
        return true;
    }
    // Runs the update handler; false when this target has none.
    bool UpdateCommand(CommandUpdate& update) const {
        auto it = m_updates.find(update.id);
        if (it == m_updates.end())
            return false;
        it->second(update);
        return true;
    }

private:
    std::map<int, std::function<void()>> m_handlers;
    std::map<int, std::function<void(CommandUpdate&)>> m_updates;
};

} // namespace platform
