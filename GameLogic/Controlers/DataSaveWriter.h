#pragma once
// The files of the real-time backup: one zlib stream each, written so that a
// crash at any moment leaves either the old file or the new one whole. The
// new bytes go to "<path>_Temp" (mode 0600: they are player data), which is
// flushed to disk and renamed over the old file; the folder is flushed after
// the rename. The old file is never deleted or cut first, and a write that
// fails takes its "<path>_Temp" away again: no copy of a player's save is
// left beside a file that could not take it.
//
// One writer serves the whole process: writes are serialised, so that two
// writers never share a temporary file.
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
    // beside the file. False, with `error` saying why, when a step fails.
    bool CanReplace(const std::string& path, std::string& error);
    // Writes the bytes of the file at `from`, as they stand on disk, into a
    // new file at `to` as WriteMemoryToFile writes (through "<to>_Temp"),
    // without compressing them again. A file already at `to` is never
    // replaced: the new one is linked into place, and the copy fails. False,
    // with `error` saying why, when a step fails; nothing is then left at
    // `to` that was not there.
    bool CopyFile(const std::string& from, const std::string& to, std::string& error);
    // Compresses the bytes into a new file at `path`, as CopyFile makes one:
    // a file already there is never replaced, and the write fails.
    bool WriteNewFile(const std::string& path, const void* data, size_t length, std::string& error);
    // Reads the whole file and decompresses it into `stream` (replacing what
    // it held). False, logged as "DataSaveWriter::LoadMemoryFile, <why>",
    // for a missing or unreadable file, a damaged stream or one larger than
    // MaxLoadSize; `stream` is then empty.
    bool LoadMemoryFile(std::string& stream, const std::string& path);

private:
    // Compresses the bytes into `path` through Replace (`replace` as there).
    bool Write(const std::string& path, const void* data, size_t length, std::string& error, bool replace = true);
    // Writes a new "<path>_Temp" through `fill`, flushes it and renames it
    // over `path` (the steps logged when `tell`); with `replace` false it is
    // linked to `path` instead, which fails when a file is there. A step that
    // fails takes the new file away again. With m_Lock held.
    using Fill = std::function<bool(int fd, std::string& error)>;
    bool Replace(const std::string& path, const Fill& fill, bool tell, std::string& error, bool replace = true);
    // Writes `to` through Replace with the bytes of `source`, the open file
    // `from`, which must be a plain file; closes `source`. With m_Lock held.
    bool WriteCopyOf(int source, const std::string& from, const std::string& to, bool tell, bool replace,
                         std::string& error);

    std::mutex m_Lock;
};
