/*
 * Lists, reads and writes preset archives. scan walks the root's folders and gathers the archives
 * in each, all sorted by PathOrder. readArchive checks a file's kind and size, reads it into
 * memory and passes the bytes to readFirstEntry. readFirstEntry parses the ZIP structure itself
 * and checks the entry's size and CRC before the XML parser sees the text. targetFor turns a
 * chosen file into the names a save needs. writeArchive builds the ZIP, writes it to a hidden
 * temporary file and reads it back through readArchive; only then does it replace the target.
 */
#include "QvPresetFiles.h"

#include "core/plugin/QvStateXmlParser.h"

#include <array>
#include <filesystem>

namespace
{
    struct PathOrder
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            const auto& pa = a.getFullPathName();
            const auto& pb = b.getFullPathName();
            const int folded = pa.compareIgnoreCase (pb);
            // Case-insensitive first, so "a.zip" sorts before "B.zip". The case-sensitive
            // tie-break gives "A.zip" and "a.zip" a fixed order instead of leaving them equal.
            return folded != 0 ? folded : pa.compare (pb);
        }
    };

    juce::Array<juce::File> archivesIn (const juce::File& folder, bool includeHidden)
    {
        // Hidden files are skipped only when includeHidden is false: scan passes true for
        // subfolders and false for the root.
        const int flags = juce::File::findFiles | (includeHidden ? 0 : juce::File::ignoreHiddenFiles);
        juce::Array<juce::File> found;

        // Direct children only; deeper archives are reached through scan's own recursive folder
        // list.
        for (const auto& file : folder.findChildFiles (flags, false, "*", juce::File::FollowSymlinks::noCycles))
            if (QvPresetFiles::hasArchiveExtension (file))
                found.add (file);

        QvPresetFiles::sortByPath (found);
        return found;
    }

    // The archive's checksum (CRC-32 as ZIP uses it).
    juce::uint32 zipChecksum (const void* data, size_t size)
    {
        // Built once, on the first call; a function-local static is initialised only once, even
        // across threads.
        static const auto table = []
        {
            std::array<juce::uint32, 256> t {};
            for (juce::uint32 n = 0; n < 256; ++n)
            {
                auto c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
                t[n] = c;
            }
            return t;
        }();

        // Starts with all bits set, folds each byte through the table, and inverts the result at
        // the end.
        juce::uint32 crc = 0xffffffffu;
        for (auto* b = static_cast<const juce::uint8*> (data), *end = b + size; b != end; ++b)
            crc = table[(crc ^ *b) & 0xff] ^ (crc >> 8);
        return crc ^ 0xffffffffu;
    }
}

bool QvPresetFiles::hasArchiveExtension (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (kArchiveExtension);
}

void QvPresetFiles::sortByPath (juce::Array<juce::File>& files)
{
    PathOrder order;
    files.sort (order, true);
}

juce::String QvPresetFiles::displayName (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

QvPresetFiles::Listing QvPresetFiles::scan (const juce::File& root)
{
    Listing listing;
    // A missing root, or one that is not a directory, gives an empty listing rather than an error.
    if (! root.isDirectory())
        return listing;

    // Recursive, so each nested folder becomes its own entry named by its last path part; two
    // nested folders with the same name show the same name.
    auto folders = root.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, true, "*",
                                        juce::File::FollowSymlinks::noCycles);
    sortByPath (folders);

    for (const auto& folder : folders)
        listing.folders.push_back ({ folder.getFileName(), archivesIn (folder, true) });

    // The file system lists the root in no stable order here, so it is sorted like the folders.
    listing.rootPresets = archivesIn (root, false);
    return listing;
}

std::unique_ptr<juce::XmlElement> QvPresetFiles::readArchive (const juce::File& archive)
{
    // Regular files only: a pipe would block the opening, a device would never end.
    std::error_code error;
    if (! std::filesystem::is_regular_file (std::filesystem::u8path (archive.getFullPathName().toStdString()), error)
        || archive.getSize() > kMaxBytes)
        return {};

    juce::FileInputStream in (archive);
    if (! in.openedOk())
        return {};

    // At most one byte beyond the cap, whatever the size said a moment ago.
    juce::MemoryBlock bytes;
    // A result of kMaxBytes + 1 bytes shows that the file grew past the cap, and the check below
    // refuses it.
    const auto got = in.readIntoMemoryBlock (bytes, kMaxBytes + 1);
    // An empty read counts as a failure, the same as a stream error.
    if (got == 0 || (juce::int64) got > kMaxBytes || in.getStatus().failed())
        return {};

    return readArchive (bytes.getData(), bytes.getSize());
}

std::unique_ptr<juce::XmlElement> QvPresetFiles::readArchive (const void* data, size_t numBytes)
{
    // The same cap applies to in-memory data, so both overloads refuse the same inputs.
    if (data == nullptr || numBytes == 0 || numBytes > (size_t) kMaxBytes)
        return {};

    juce::MemoryBlock text;
    // An entry that decodes to no bytes is refused before parsing.
    if (! readFirstEntry (static_cast<const juce::uint8*> (data), numBytes, text) || text.isEmpty())
        return {};

    return QvStateXmlParser::parseUtf8 (static_cast<const char*> (text.getData()), text.getSize());
}

bool QvPresetFiles::readFirstEntry (const juce::uint8* zip, size_t size, juce::MemoryBlock& content)
{
    // Read here rather than by the framework's archive class, which asserts on names that are not
    // UTF-8 and trusts the sizes it finds: every offset and size is checked against the bytes.
    auto u16 = [zip] (size_t at) { return (size_t) juce::ByteOrder::littleEndianShort (zip + at); };
    auto u32 = [zip] (size_t at) { return (size_t) juce::ByteOrder::littleEndianInt (zip + at); };
    constexpr size_t endRecordSize = 22, centralHeaderSize = 46, localHeaderSize = 30;

    if (size < endRecordSize)
        return false;

    // The end record is the last thing in the archive, followed by at most a 64 KiB comment.
    size_t end = size - endRecordSize + 1;
    // Searching stops 0xffff bytes before the latest possible start, or at the start of the file.
    const size_t lowest = size - endRecordSize > 0xffff ? size - endRecordSize - 0xffff : 0;
    bool foundEnd = false;
    while (end-- > lowest)
        if (u32 (end) == 0x06054b50)
        {
            foundEnd = true;
            break;
        }

    // Offset 10 of the end record is the total entry count; an archive with none has nothing to
    // read.
    if (! foundEnd || u16 (end + 10) == 0)
        return false;

    const size_t central = u32 (end + 16);
    // The central directory must start before the end record, with room for one whole header.
    if (central > end || end - central < centralHeaderSize || u32 (central) != 0x02014b50)
        return false;

    // Only the first central header is read, so only the first entry is ever considered.
    const size_t method = u16 (central + 10);
    const auto checksum = (juce::uint32) u32 (central + 16);
    const size_t packedSize = u32 (central + 20);
    const size_t plainSize = u32 (central + 24);
    const size_t local = u32 (central + 42);

    // Only stored (0) and deflated (8) entries are handled. A declared size beyond the cap is
    // refused before any inflation.
    if ((method != 0 && method != 8) || plainSize > (size_t) kMaxBytes || packedSize > size)
        return false;

    // The local header must lie before the central directory, with room for its fixed part.
    if (local > central || central - local < localHeaderSize || u32 (local) != 0x04034b50)
        return false;

    // The data follows the local header's fixed part plus its name and extra-field lengths, both
    // taken from the local header. Example: local at 0 with a 12-byte name and no extra field
    // gives start 42.
    const size_t start = local + localHeaderSize + u16 (local + 26) + u16 (local + 28);
    if (start > central || central - start < packedSize)
        return false;

    // A damaged entry can still read as a state: only the one that was written is taken.
    auto isIntact = [&content, plainSize, checksum]
    {
        // Both the size and the CRC from the central header must match what was read.
        return content.getSize() == plainSize && zipChecksum (content.getData(), content.getSize()) == checksum;
    };

    if (method == 0)
    {
        // Stored bytes are copied as they are, so isIntact passes only when packedSize equals
        // plainSize.
        content.replaceAll (zip + start, packedSize);
        return isIntact();
    }

    juce::MemoryInputStream packed (zip + start, packedSize, false);
    // deflateFormat reads raw deflate data as ZIP stores it, with no zlib or gzip header.
    juce::GZIPDecompressorInputStream inflater (&packed, false, juce::GZIPDecompressorInputStream::deflateFormat);

    // The sizes in the archive may lie: no more than the cap is read, whatever they say.
    char buffer[16384];
    for (;;)
    {
        const int got = inflater.read (buffer, (int) sizeof (buffer));
        // Zero or less ends the loop, whether at the stream's end or on an error; a cut-off stream
        // then fails isIntact's size check.
        if (got <= 0)
            break;
        // Checked before appending, so content never grows past kMaxBytes.
        if ((juce::int64) content.getSize() + got > kMaxBytes)
            return false;
        content.append (buffer, (size_t) got);
    }

    return isIntact();
}

QvPresetFiles::SaveTarget QvPresetFiles::targetFor (const juce::File& chosen)
{
    SaveTarget target;
    // An empty File means nothing was chosen; the invalid target makes writeArchive fail.
    if (chosen == juce::File())
        return target;

    auto base = chosen.getFileName();
    // Recorded before the extension is stripped, since stripping removes the evidence.
    const bool namesArchive = base.endsWithIgnoreCase (kArchiveExtension);
    // Only one extension is dropped: "song.qvpreset.zip" loses ".zip" and keeps the base
    // "song.qvpreset".
    for (auto* extension : { kEntryExtension, kArchiveExtension })
        if (base.endsWithIgnoreCase (extension))
        {
            base = base.dropLastCharacters ((int) std::strlen (extension));
            break;
        }

    // A name that was only an extension, such as ".zip", leaves an empty base and so an invalid
    // target.
    if (base.isEmpty() || base == "." || base == "..")
        return target;

    target.baseName = base;
    target.entryName = base + kEntryExtension;
    // A loaded "X.ZIP" is saved over itself, not beside it as "X.zip".
    target.archive = namesArchive ? chosen : chosen.getSiblingFile (base + kArchiveExtension);
    target.entryFile = chosen.getSiblingFile (target.entryName);
    return target;
}

juce::Result QvPresetFiles::writeArchive (const juce::XmlElement& state, const SaveTarget& target)
{
    if (! target.isValid())
        return juce::Result::fail ("no preset name");

    const auto folder = target.archive.getParentDirectory();
    // The folder is created when missing, since a chosen path may name a folder that does not
    // exist yet.
    if (! folder.isDirectory() && ! folder.createDirectory())
        return juce::Result::fail ("folder cannot be created");

    if (target.archive.isDirectory())
        return juce::Result::fail ("a folder has the archive's name");

    // The entry comes from memory: no XML file ever sits beside the archive.
    juce::MemoryOutputStream xml;
    state.writeTo (xml);
    // The stream keeps its own copy of the block, and the builder takes ownership of this pointer.
    auto* entryData = new juce::MemoryInputStream (xml.getMemoryBlock(), true);

    juce::ZipFile::Builder builder;
    // A non-zero level makes the builder deflate the entry, which readFirstEntry reads back as
    // method 8.
    builder.addEntry (entryData, 1, target.entryName, juce::Time::getCurrentTime());

    // The hidden temporary sits beside the target, so the final replacement stays within one
    // folder.
    juce::TemporaryFile temp (target.archive, juce::TemporaryFile::useHiddenFile);
    {
        // The inner scope closes the stream before the file is read back and moved.
        juce::FileOutputStream out (temp.getFile(), 16384);
        if (! out.openedOk())
            return juce::Result::fail ("file cannot be written");
        if (! builder.writeToStream (out, nullptr))
            return juce::Result::fail ("archive cannot be written");
        out.flush();
        if (out.getStatus().failed())
            return juce::Result::fail (out.getStatus().getErrorMessage());
    }

    // Reading back through the same path a later load takes, CRC check included, proves that the
    // new archive loads.
    if (readArchive (temp.getFile()) == nullptr)
        return juce::Result::fail ("written archive does not read back");

    // Only now is the old archive replaced; on any earlier return, the TemporaryFile removes the
    // temporary when it goes out of scope.
    if (! temp.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("archive cannot be replaced");

    return juce::Result::ok();
}
