#pragma once
// The one way the program replaces a file. The new content goes to a temporary file beside the
// target; every write, the flush and the sync are checked; only then is the temporary renamed onto
// the target. Any failure removes the temporary, leaves what the target held byte for byte, and
// keeps the system's reason ("No space left on device") for the message. A write is done only when
// Commit has returned true.
//
// Some targets are never replaced: a folder, a pipe or a device, a file the user may not write, and a
// herd that a copy of the program has open. Right before the rename the side files a database
// library left beside the target are settled, so none of them meets the new file.
//
// Temporaries are named ".<target name>.<process id>-<random>.vtpart", so a copy left behind by a
// run that was killed can be found in its folder and removed; the next replacement in that folder
// removes it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FileReplacer {
public:
    // Asked between the blocks of a copy with the bytes copied so far and the whole (0 when the
    // source's size is unknown); true stops the copy.
    using StopCallback = std::function<bool(std::uint64_t done, std::uint64_t total)>;

    // `target` is the file to replace (or to create); a link is followed to the file it names.
    explicit FileReplacer(std::string target);
    // An uncommitted temporary is removed.
    ~FileReplacer();
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // Creates the empty temporary beside the target, with the target's permissions (and, where the
    // system allows, its owner) when it exists. Refused for a target CheckReplaceable refuses.
    bool Open();
    // Each false once anything has failed; the reason is in ErrorString.
    bool Write(std::string_view bytes);
    bool Write(const void* data, std::size_t size) {
        return Write(std::string_view(static_cast<const char*>(data), size));
    }
    // Appends the bytes of the file `source` in blocks. A stop through the callback abandons the
    // replacement (WasStopped then says so) and returns false.
    bool CopyFrom(const std::string& source, const StopCallback& stop = {});
    // Hands what is buffered to the temporary, so that another writer (a database library, an
    // unpacker) may go on through TemporaryPath(); Commit then syncs and renames what it finds.
    bool Flush();
    // Flush, sync, check the target again and settle its side files, rename onto the target. False,
    // with the temporary removed and the target as it was, when any step fails or anything failed
    // before.
    bool Commit();
    // Gives the replacement up: the temporary is removed, the target stays as it was.
    void Abandon();

    bool IsOpen() const { return m_fd >= 0; }
    bool Failed() const { return m_failed; }
    bool WasStopped() const { return m_stopped; }
    // Whether the target was refused (see CheckReplaceable, PrepareToReplace) rather than a step
    // failing; the reason, a whole sentence for a herd in use, is in ErrorString.
    bool WasRefused() const { return m_refused; }
    // The reason for the first failure, in the system's words ("No space left on device") or a
    // refusal's; empty while nothing failed (and after a stop).
    const std::string& ErrorString() const { return m_error; }
    const std::string& TargetPath() const { return m_target; }
    // Empty before Open and after Commit or Abandon.
    const std::string& TemporaryPath() const { return m_temporary; }

private:
    bool Fail(int errorNumber);
    bool FailWith(std::string reason);
    bool Refuse(std::string reason);
    bool WriteOut(const char* data, std::size_t size);
    void RemoveTemporary();

    std::string m_target;
    std::string m_temporary;
    std::string m_buffer;
    std::string m_error;
    int m_fd = -1;
    bool m_failed = false;
    bool m_stopped = false;
    bool m_refused = false;
    bool m_committed = false;
};

// The whole content in one replacement. False, with the reason in *error, when it failed.
bool ReplaceFileContents(const std::string& target, std::string_view bytes, std::string* error = nullptr);
// A copy of `source` in place of `target` (see FileReplacer::CopyFrom for the callback). False, with
// the reason in *error (empty after a stop), when it failed or was stopped.
bool ReplaceFileByCopy(const std::string& target, const std::string& source,
                       const FileReplacer::StopCallback& stop = {}, std::string* error = nullptr);

// Whether `target` may be replaced. Refused, with the reason: a folder ("Is a directory"), anything
// else that is not a regular file ("This is not a regular file."), a file the user may not write
// ("Permission denied"), a herd that this copy or another copy of the program has open (the in-use
// message, naming the file). A link is judged by the file it names; a target not there may be made.
bool CheckReplaceable(const std::string& target, std::string& reason);
// What a replacement does right before its rename, for a file a caller renames into place itself:
// the target is checked again and its side files are settled (see SideFiles.h). False with the
// reason, the target and its side files as they were.
bool PrepareToReplace(const std::string& target, std::string& reason);
// A free name for a file beside `target` in the temporaries' form, for a caller whose helper writes
// the new file: a copy a killed run leaves under it is removed like the replacer's own.
std::string TemporaryNameFor(const std::string& target);

// A message about a file that could not be written, with the reason on a line of its own below it;
// the message alone when there is no reason.
std::string WithReason(std::string message, const std::string& reason);

// Whether a file name is one of the replacer's temporaries (or a side file a database library made
// beside one: "-journal", "-wal", "-shm").
bool IsReplacementTemporaryName(std::string_view fileName);
// The temporaries in `folder` whose writer no longer runs on this machine: copies left by a run that
// was killed. Full paths, sorted.
std::vector<std::string> FindLeftoverTemporaries(const std::string& folder);
// Removes those; the number removed.
int RemoveLeftoverTemporaries(const std::string& folder);

namespace testing {

// Which step of a replacement a fault hits.
enum class FileStep { Write, Sync, Rename };

// Makes replacements fail as a full disk or a failing device would, for as long as the object
// lives. For Write, the temporaries of all replacements together take `bytesBeforeFailure` more
// bytes, then a write stops short and fails with `errorNumber`; Sync and Rename fail outright.
class ScopedFileFault {
public:
    explicit ScopedFileFault(FileStep step, int errorNumber = 28 /* ENOSPC */,
                             std::uint64_t bytesBeforeFailure = 0);
    ~ScopedFileFault();
    ScopedFileFault(const ScopedFileFault&) = delete;
    ScopedFileFault& operator=(const ScopedFileFault&) = delete;
};

// Runs `action` with the target each time a replacement is about to put its file in place (before
// the target is checked again), for as long as the object lives: the moment another copy of the
// program might open the target, or a window event might be waiting.
class ScopedBeforeRename {
public:
    explicit ScopedBeforeRename(std::function<void(const std::string& target)> action);
    ~ScopedBeforeRename();
    ScopedBeforeRename(const ScopedBeforeRename&) = delete;
    ScopedBeforeRename& operator=(const ScopedBeforeRename&) = delete;
};

} // namespace testing

} // namespace platform
