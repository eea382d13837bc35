#pragma once
#include <filesystem>
namespace gs::engine {
class PlayerPrefsStore {
public:
    explicit PlayerPrefsStore(std::filesystem::path folder) : folder_(std::move(folder)) {}
    void Save() {}
    void Close() {}
private:
    std::filesystem::path folder_;
};
}  // namespace gs::engine
