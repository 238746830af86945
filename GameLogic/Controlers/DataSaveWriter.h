#pragma once
// The files of the real-time backup: one zlib stream each, written so that a
// crash at any moment leaves either the old file or the new one whole. The
// new bytes go to "<path>_Temp" (mode 0600: they are player data), which is
// flushed to disk and renamed over the old file; the folder is flushed after
// the rename. The old file is never deleted or cut first, and a write that
// fails takes its "<path>_Temp" away again: no copy of a player's save is
// left beside a file that could not take it.
//
// Other processes (the map servers of one folder) may write the same paths
// at the same time, so a temporary file is always the writer's own: it is
// made without a name (or under one that carries the process) and locked
// (flock) before it takes the name "<path>_Temp", and keeps the lock as long
// as it bears it. A "<path>_Temp" that no one holds locked was left by a
// writer killed in the middle and is deleted; one that a live writer holds is
// waited for, never taken. A new file that must not replace one (a dated
// copy) takes no temporary name at all: it is linked into place once whole.
//
// One writer serves the whole process: its writes are serialised.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>

class DataSaveWriter
{
public:
    // The most bytes a backup file may decompress to: it bounds the memory a
    // damaged (or planted) file can make the restore take.
    static constexpr size_t MaxLoadSize = size_t(1) << 30;

    static DataSaveWriter& GetInstance();

    // Compresses the bytes and writes them to `path` as above. False, logged
    // as "WriteMemoryToFile Error! : <why>", when any step fails: the old
    // file is then as it was.
    bool WriteMemoryToFile(const std::string& path, const void* data, size_t length);
    // Compresses the bytes and writes them over the file at `path` itself,
    // which needs the file to be writable but not its folder: they go at its
    // start, the rest of the old file is cut off and the file is flushed to
    // disk. No file is made, and none is written through a link. A crash in
    // the middle leaves the old file, or one that reads as no whole stream.
    // False, with `error` saying why, when a step fails.
    bool WriteInPlace(const std::string& path, const void* data, size_t length, std::string& error);
    // Whether WriteMemoryToFile can replace the file at `path` here: tried
    // for real, the file's own bytes (as they stand on disk) written as a new
    // file and renamed over it, so that what it holds stays as it was. Where
    // there is no file yet, a new "<path>_Temp" is made and taken away again.
    // A stale temporary file goes first, as at a write. Nothing is left
    // beside the file. False, with `error` saying why, when a step fails,
    // and `cause` (when given) its errno, 0 where there is none.
    bool CanReplace(const std::string& path, std::string& error, int* cause = nullptr);
    // What became of a new file: made under its name, not made because a
    // file has the name, or not made for another reason.
    enum class Placed
    {
        Made,
        NameTaken,
        Failed,
    };
    // Writes the bytes of the file at `from`, as they stand on disk, into a
    // new file at `to` without compressing them again. The new file is the
    // writer's own until it is whole and flushed, and then linked into place
    // under `to` (logged "Save New File <to>" just before): a file already at
    // `to` is never replaced, and the copy is NameTaken. Failed, with `error`
    // saying why, when another step fails; nothing is then left at `to` that
    // was not there, except a file that took the name and whose folder could
    // not be flushed after (the error names it).
    Placed CopyFile(const std::string& from, const std::string& to, std::string& error);
    // Compresses the bytes into a new file at `path`, as CopyFile makes one.
    Placed WriteNewFile(const std::string& path, const void* data, size_t length, std::string& error);
    // Reads the whole file and decompresses it into `stream` (replacing what
    // it held). False, logged as "DataSaveWriter::LoadMemoryFile, <why>",
    // for a missing or unreadable file, a damaged stream or one larger than
    // MaxLoadSize; `stream` is then empty.
    bool LoadMemoryFile(std::string& stream, const std::string& path);

private:
    // CanReplace with m_Lock taken.
    bool TryReplace(const std::string& path, std::string& error);
    // Compresses the bytes into `path` through Replace.
    bool Write(const std::string& path, const void* data, size_t length, std::string& error);
    // Writes a new "<path>_Temp" through `fill`, flushes it and renames it
    // over `path` (the steps logged when `tell`). A step that fails takes the
    // new file away again. With m_Lock held.
    using Fill = std::function<bool(int fd, std::string& error)>;
    bool Replace(const std::string& path, const Fill& fill, bool tell, std::string& error);
    // Writes a new file through `fill` and links it to `path` as CopyFile
    // does. With m_Lock held.
    Placed PlaceNew(const std::string& path, const Fill& fill, bool tell, std::string& error);
    // Hands `write` the fill that copies `source`, the open file `from`,
    // which must be a plain file; closes `source`. With m_Lock held.
    bool WriteCopyOf(int source, const std::string& from, const std::function<bool(const Fill&)>& write,
                     std::string& error);

    std::mutex m_Lock;
};
