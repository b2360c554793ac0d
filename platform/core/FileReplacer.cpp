/*
 * Builds new content in a temporary beside the target and renames it over the target once it is
 * flushed, synced and closed. Small writes gather in a buffer, larger ones and copies go straight
 * to the descriptor, and a failing step keeps the first reason and removes the temporary. The set
 * of live temporaries, the test fault and the test action are shared by the whole process under
 * one mutex. A temporary's name carries its writer's process id, by which a later scan tells
 * leftovers from files still being written.
 */
#include "platform/core/FileReplacer.h"

#include "platform/core/FileAccess.h"
#include "platform/core/HerdInUse.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/SideFiles.h"
#include "platform/core/TempFiles.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kSuffix = ".vtpart";
constexpr std::size_t kBufferBytes = 64 * 1024;
// Room for the prefix dot, the process id, the random part and the suffix within a file name.
constexpr std::size_t kMaxBaseBytes = 200;

// bytesLeft counts only for the Write step; WriteAllowance lowers it across all replacers of the
// process.
struct Fault {
    testing::FileStep step;
    int errorNumber;
    std::uint64_t bytesLeft;
};

// A static inside a function is built on first use, so a replacer created during another file's
// static initialisation still finds it ready. The other shared state below is held the same way.
std::mutex& StateMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Fault>& ActiveFault() {
    static std::optional<Fault> fault;
    return fault;
}

// Temporaries this process is writing now: never leftovers.
std::set<std::string>& LiveTemporaries() {
    static std::set<std::string> live;
    return live;
}

// The bytes of `size` that may be written before the fault strikes, and its error (0 for none).
std::pair<std::size_t, int> WriteAllowance(std::size_t size) {
    std::lock_guard lock(StateMutex());
    std::optional<Fault>& fault = ActiveFault();
    if (!fault || fault->step != testing::FileStep::Write)
        return {size, 0};
    // With 10 bytes left, a write of 4 passes and leaves 6; a following write of 8 is allowed 6
    // bytes and then gets the error.
    if (fault->bytesLeft >= size) {
        fault->bytesLeft -= size;
        return {size, 0};
    }
    const auto allowed = static_cast<std::size_t>(fault->bytesLeft);
    fault->bytesLeft = 0;
    return {allowed, fault->errorNumber};
}

std::function<void(const std::string&)>& BeforeRename() {
    static std::function<void(const std::string&)> action;
    return action;
}

int FaultAt(testing::FileStep step) {
    std::lock_guard lock(StateMutex());
    const std::optional<Fault>& fault = ActiveFault();
    return fault && fault->step == step ? fault->errorNumber : 0;
}

std::string Reason(int errorNumber) {
    return std::generic_category().message(errorNumber);
}

// The name's leading part, cut at a character boundary so that the temporary's name stays a valid
// file name.
std::string BasePart(std::string_view name) {
    if (name.size() <= kMaxBaseBytes)
        return std::string(name);
    std::size_t cut = kMaxBaseBytes;
    // name[cut] is the first byte dropped. If it is a UTF-8 continuation byte (10xxxxxx), the cut
    // would split a character, so it moves back to that character's lead byte: a three-byte
    // character at bytes 199 to 201 moves the cut from 200 to 199.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(name.substr(0, cut));
}

// The temporaries' names beside the target, up to the random part.
std::string TemporaryPrefix(const std::string& target, const std::string& base) {
    // The temporary must share the target's folder because a rename cannot cross file systems. For
    // "data/a.txt" and process 42 the prefix is "data/.a.txt.42-".
    const std::string folder = FolderPart(target);
    return (folder.empty() ? std::string() : folder + "/") + "." + base + "." + std::to_string(::getpid()) +
           "-";
}

// A rename onto a symbolic link would replace the link itself, so the path it leads to is used
// instead. If resolving fails, the path stays as given.
std::string ResolvedTarget(const std::string& target) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(target, ec))
        return target;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    return ec ? target : resolved.string();
}

// The process id in a temporary's name, or -1 when the name is not one.
long WriterOf(std::string_view name) {
    for (std::string_view side : {"-journal", "-wal", "-shm"})
        if (name.ends_with(side)) {
            name.remove_suffix(side.size());
            break;
        }
    if (!name.starts_with('.') || !name.ends_with(kSuffix))
        return -1;
    name.remove_suffix(kSuffix.size());
    // The base name may contain dots, so the last one marks where the stamp begins:
    // ".a.db.42-ABCDEFGH.vtpart" leaves "42-ABCDEFGH" and gives 42. A dot at position 0 means
    // there is no base name.
    const std::size_t dot = name.rfind('.');
    if (dot == 0 || dot == std::string_view::npos)
        return -1;
    const std::string_view stamp = name.substr(dot + 1);
    const std::size_t dash = stamp.find('-');
    if (dash == 0 || dash == std::string_view::npos || stamp.size() - dash - 1 != 8)
        return -1;
    long pid = 0;
    for (char c : stamp.substr(0, dash)) {
        // The bound is tested before the multiplication, so the value never passes 1000000009 and
        // fits even a 32-bit long.
        if (c < '0' || c > '9' || pid > 100000000)
            return -1;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists but
// belongs to another user. Ids of 0 or below are kept out because kill would take them as groups
// of processes.
bool ProcessRuns(long pid) {
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Syncing the file does not cover its entry in the folder, so the folder is synced too, to let the
// rename outlast a power loss.
void SyncFolderOf(const std::string& path) {
    std::string folder = FolderPart(path);
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The rename has happened: a folder that cannot be synced does not undo it.
    (void)::fsync(fd);
    ::close(fd);
}

} // namespace

FileReplacer::FileReplacer(std::string target) : m_target(ResolvedTarget(target)) {}

FileReplacer::~FileReplacer() {
    Abandon();
}

bool FileReplacer::Open() {
    if (m_fd >= 0 || m_committed)
        return false; // one replacement per object
    // An object whose earlier try failed or was abandoned may be opened again, so the old outcome
    // is cleared first.
    m_failed = m_stopped = m_refused = false;
    m_error.clear();
    const std::string folder = FolderPart(m_target);
    const std::string base = BasePart(FileNamePart(m_target));
    if (base.empty())
        return FailWith(Reason(EISDIR));
    // Copies that killed runs left in the folder go with the next write into it.
    RemoveLeftoverTemporaries(folder.empty() ? "." : folder);
    std::string reason;
    // Asked before the temporary is created, so a refused target costs no file. Commit asks again,
    // since the answer may change while the content is being written.
    if (!CheckReplaceable(m_target, reason))
        return Refuse(std::move(reason));
    const std::string prefix = TemporaryPrefix(m_target, base);
    struct stat existing {};
    const bool targetExists = ::stat(m_target.c_str(), &existing) == 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string path = prefix + RandomLetters(8) + std::string(kSuffix);
        // O_EXCL makes the open fail when the name is taken, so no existing file is ever
        // truncated; a clash gets new random letters, up to ten tries in all. The umask narrows
        // 0666, which matters when there is no target to take the mode from.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(errno);
        }
        m_fd = fd;
        m_temporary = path;
        {
            std::lock_guard lock(StateMutex());
            LiveTemporaries().insert(path);
        }
        if (targetExists) {
            // The owner first: a change of owner may clear the mode's special bits. Only the
            // superuser may give a file away; anyone else keeps the file as their own.
            (void)::fchown(fd, existing.st_uid, existing.st_gid);
            (void)::fchmod(fd, existing.st_mode & 07777);
        }
        return true;
    }
    return Fail(EEXIST);
}

// True may mean only that the bytes are buffered; an error in writing them then shows in a later
// Write, Flush, CopyFrom or Commit.
bool FileReplacer::Write(std::string_view bytes) {
    if (m_failed)
        return false;
    if (m_fd < 0)
        return FailWith(Reason(EBADF));
    // With 60 KiB held, a piece of 4 KiB still fits, while one of 5 KiB first sends the 60 KiB out
    // and then starts the buffer anew.
    if (m_buffer.size() + bytes.size() <= kBufferBytes) {
        m_buffer.append(bytes);
        return true;
    }
    if (!Flush())
        return false;
    // The buffer has just gone out, so the order of the bytes holds when a large piece skips it.
    if (bytes.size() >= kBufferBytes)
        return WriteOut(bytes.data(), bytes.size());
    m_buffer.append(bytes);
    return true;
}

// The inner loop repeats because write may take fewer bytes than asked or be interrupted by a
// signal. An injected fault strikes only after the allowed bytes are really written, so the
// temporary is left short as on a full disk.
bool FileReplacer::WriteOut(const char* data, std::size_t size) {
    while (size > 0) {
        const auto [allowed, faultError] = WriteAllowance(size);
        std::size_t written = 0;
        while (written < allowed) {
            const ssize_t n = ::write(m_fd, data + written, allowed - written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return Fail(errno);
            }
            written += static_cast<std::size_t>(n);
        }
        if (faultError)
            return Fail(faultError);
        data += written;
        size -= written;
    }
    return true;
}

bool FileReplacer::Flush() {
    if (m_failed)
        return false;
    if (m_fd < 0)
        return FailWith(Reason(EBADF));
    std::string pending;
    // Emptied before the write, so a failure leaves no old bytes behind for a later Open.
    pending.swap(m_buffer);
    return WriteOut(pending.data(), pending.size());
}

bool FileReplacer::CopyFrom(const std::string& source, const StopCallback& stop) {
    // Bytes written earlier must land ahead of the copied ones.
    if (!Flush())
        return false;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(errno);
    struct stat info {};
    const std::uint64_t total = ::fstat(in, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    std::string block(1 << 20, '\0');
    std::uint64_t done = 0;
    bool ok = true;
    while (ok) {
        // Asked before every read, also the one that finds the end. With full blocks of 1 MiB, a
        // source of 2.5 MiB asks at 0, 1, 2 and 2.5 MiB, so a stop can still come when everything
        // is copied.
        if (stop && stop(done, total)) {
            ::close(in);
            Abandon();
            // Set directly rather than through FailWith, so the error text stays empty while later
            // writes and Commit still return false.
            m_stopped = true;
            m_failed = true;
            return false;
        }
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Saved first, because close may change errno.
            const int readError = errno;
            ::close(in);
            return Fail(readError);
        }
        if (n == 0)
            break;
        ok = WriteOut(block.data(), static_cast<std::size_t>(n));
        done += static_cast<std::uint64_t>(n);
    }
    ::close(in);
    return ok;
}

bool FileReplacer::Commit() {
    if (m_failed)
        return false;
    if (m_fd < 0)
        return FailWith(Reason(EBADF));
    if (!Flush())
        return false;
    if (const int fault = FaultAt(testing::FileStep::Sync))
        return Fail(fault);
    // The content has to reach the disk before the rename; otherwise a crash could leave the
    // target's name on an incomplete file.
    if (::fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    // Cleared before the result of close is known: Linux releases the descriptor even when close
    // reports an error, and a second close could hit a file another thread has just opened.
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    std::function<void(const std::string&)> beforeRename;
    {
        // The action is copied under the lock but run outside it, since it may start a replacement
        // of its own, which takes the same mutex.
        std::lock_guard lock(StateMutex());
        beforeRename = BeforeRename();
    }
    if (beforeRename)
        beforeRename(m_target);
    // Left until the new content is complete, so a run that fails earlier has not touched the
    // target's side files.
    if (std::string reason; !PrepareToReplace(m_target, reason))
        return Refuse(std::move(reason));
    if (const int fault = FaultAt(testing::FileStep::Rename))
        return Fail(fault);
    // The rename swaps the name in one step: whoever opens the target gets the whole old file or
    // the whole new one.
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    {
        std::lock_guard lock(StateMutex());
        LiveTemporaries().erase(m_temporary);
    }
    // With the name empty, the destructor finds nothing to remove.
    m_temporary.clear();
    m_committed = true;
    SyncFolderOf(m_target);
    return true;
}

void FileReplacer::Abandon() {
    m_buffer.clear();
    RemoveTemporary();
}

// May run more than once, as after a failure and again in the destructor: a closed descriptor and
// an empty name are skipped. Side files are removed too, because a database library may have
// written through TemporaryPath().
void FileReplacer::RemoveTemporary() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_temporary.empty())
        return;
    ::unlink(m_temporary.c_str());
    for (std::string_view side : {"-journal", "-wal", "-shm"})
        ::unlink((m_temporary + std::string(side)).c_str());
    std::lock_guard lock(StateMutex());
    LiveTemporaries().erase(m_temporary);
    m_temporary.clear();
}

bool FileReplacer::Fail(int errorNumber) {
    return FailWith(Reason(errorNumber));
}

bool FileReplacer::FailWith(std::string reason) {
    // Later failures are mostly consequences, so only the first reason is kept.
    if (!m_failed)
        m_error = std::move(reason);
    m_failed = true;
    RemoveTemporary();
    return false;
}

bool FileReplacer::Refuse(std::string reason) {
    // Read before FailWith sets the flag, so WasRefused is true only when the refusal is also the
    // reason kept in ErrorString.
    const bool first = !m_failed;
    FailWith(std::move(reason));
    m_refused = m_refused || first;
    return false;
}

bool CheckReplaceable(const std::string& target, std::string& reason) {
    const std::string file = ResolvedTarget(target);
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return true; // nothing there yet: the temporary shows whether the folder takes a file
    if (S_ISDIR(status.st_mode)) {
        reason = Reason(EISDIR);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = TranslateText("This is not a regular file.");
        return false;
    }
    // A rename needs write permission on the folder, not on the file it replaces, so without this
    // question a read-only file would be replaced.
    if (const int error = WriteError(file)) {
        reason = Reason(error);
        return false;
    }
    switch (GetHerdUse(file)) {
    case HerdUse::None:
        return true;
    case HerdUse::ThisCopy:
        reason = FormatTranslatedText("The herd database %s is open.  Close it and try again.", {file});
        return false;
    case HerdUse::OtherCopy:
        reason = FormatTranslatedText(
            "The herd database %s is open in another copy of Vantora.  Close it there and try again.",
            {file});
        return false;
    }
    return true;
}

bool PrepareToReplace(const std::string& target, std::string& reason) {
    // The order matters: side files are settled only once the target has passed the check.
    return CheckReplaceable(target, reason) && ResolveSideFiles(ResolvedTarget(target), reason);
}

std::string TemporaryNameFor(const std::string& target) {
    const std::string resolved = ResolvedTarget(target);
    const std::string prefix = TemporaryPrefix(resolved, BasePart(FileNamePart(resolved)));
    for (;;) {
        const std::string candidate = prefix + RandomLetters(8) + std::string(kSuffix);
        struct stat status {};
        // lstat does not follow links, so a link that leads nowhere still counts as a taken name.
        if (::lstat(candidate.c_str(), &status) != 0)
            return candidate;
    }
}

std::string WithReason(std::string message, const std::string& reason) {
    return reason.empty() ? message : message + "\n" + reason;
}

bool ReplaceFileContents(const std::string& target, std::string_view bytes, std::string* error) {
    FileReplacer file(target);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

bool ReplaceFileByCopy(const std::string& target, const std::string& source,
                       const FileReplacer::StopCallback& stop, std::string* error) {
    FileReplacer file(target);
    const bool ok = file.Open() && file.CopyFrom(source, stop) && file.Commit();
    if (!ok && error)
        *error = file.ErrorString();
    return ok;
}

bool IsReplacementTemporaryName(std::string_view fileName) {
    return WriterOf(fileName) >= 0;
}

std::vector<std::string> FindLeftoverTemporaries(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    // A folder that cannot be listed counts as having no leftovers.
    if (ec)
        return found;
    const long self = ::getpid();
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        const long writer = WriterOf(name);
        if (writer < 0 || !entry.is_regular_file(ec))
            continue;
        // Asking whether the writer runs would always say yes here, though the file may come from
        // a dead process that had the same id. The set of live temporaries decides instead.
        if (writer == self) {
            // This process's own: a leftover only when no replacement of it is under way.
            std::string base = entry.path().string();
            // Only the main name is in the set, so a file ending in ".vtpart-wal" is looked up by
            // its ".vtpart" name and stays as long as its temporary does.
            for (std::string_view side : {"-journal", "-wal", "-shm"})
                if (base.ends_with(side))
                    base.resize(base.size() - side.size());
            std::lock_guard lock(StateMutex());
            if (LiveTemporaries().contains(base))
                continue;
        } else if (ProcessRuns(writer)) {
            continue;
        }
        found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

int RemoveLeftoverTemporaries(const std::string& folder) {
    int removed = 0;
    // A file that cannot be removed is passed over and not counted; Open ignores the number, so
    // leftovers never stop a new write.
    for (const std::string& path : FindLeftoverTemporaries(folder))
        if (::unlink(path.c_str()) == 0)
            ++removed;
    return removed;
}

namespace testing {

// There is one slot for the whole process: a second object replaces the first one's fault, and the
// end of either clears it.
ScopedFileFault::ScopedFileFault(FileStep step, int errorNumber, std::uint64_t bytesBeforeFailure) {
    std::lock_guard lock(StateMutex());
    ActiveFault() = Fault{step, errorNumber, bytesBeforeFailure};
}

ScopedFileFault::~ScopedFileFault() {
    std::lock_guard lock(StateMutex());
    ActiveFault().reset();
}

ScopedBeforeRename::ScopedBeforeRename(std::function<void(const std::string& target)> action) {
    std::lock_guard lock(StateMutex());
    BeforeRename() = std::move(action);
}

ScopedBeforeRename::~ScopedBeforeRename() {
    std::lock_guard lock(StateMutex());
    // Commit skips an empty function. One that copied the action before this point may still run
    // it afterwards.
    BeforeRename() = nullptr;
}

} // namespace testing

} // namespace platform
