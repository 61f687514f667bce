// ".xls" through FreeXL: values and sheet names; the format keeps no column widths FreeXL reads, so
// every column has the default width. FreeXL reads hostile files unsafely: the directory faults found in
// it are refused before it runs (compound_directory.h), and the file is read in a child process
// that hands the sheets back through a pipe, so that a file that crashes the reader in a way not yet
// known only fails to open.
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "player/editors/celltable/sheet/compound_directory.h"
#include "player/editors/celltable/sheet/stored_workbook.h"

namespace kav::editors::celltable {

namespace {

// FreeXL gives dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS": back to a day number.
double DaySerial(const QString& text, unsigned char type) {
    const QDate epoch(1899, 12, 30);
    if (type == FREEXL_CELL_TIME) {
        const QTime t = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
        return t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0;
    }
    if (type == FREEXL_CELL_DATE)
        return static_cast<double>(epoch.daysTo(QDate::fromString(text, Qt::ISODate)));
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return static_cast<double>(epoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// FreeXL makes room for every cell of a sheet's declared range when it opens the file, and a few
// bytes may declare 65536 rows by 256 columns on every sheet; so the ranges are read first and a
// workbook declaring more cells than this is refused.
constexpr std::uint64_t kMaxDeclaredCells = 4'000'000;

void CheckDeclaredCells(const std::filesystem::path& file) {
    const void* info = nullptr;
    const int opened = freexl_open_info(file.c_str(), &info);
    struct Closer {
        const void* h;
        ~Closer() {
            if (h) freexl_close(h);
        }
    } closer{info};
    if (opened != FREEXL_OK) return;  // the full open fails and says so
    unsigned int count = 0;
    if (freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) return;
    std::uint64_t cells = 0;
    for (unsigned int s = 0; s < count && s <= 0xFFFF; ++s) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(info, static_cast<unsigned short>(s)) == FREEXL_OK &&
            freexl_worksheet_dimensions(info, &rows, &columns) == FREEXL_OK)
            cells += std::uint64_t{rows} * columns;
        if (cells > kMaxDeclaredCells)
            throw WorkbookError(WorkbookFault::TooManyCells, file,
                                "the workbook " + file.string() + " declares more than " +
                                    std::to_string(kMaxDeclaredCells) + " cells; it is not read",
                                kMaxDeclaredCells);
    }
}

// FreeXL refused the file, or its reader ended without the sheets: a damaged workbook.
WorkbookError NotReadAsXls(const std::filesystem::path& file) {
    return WorkbookError(WorkbookFault::Damaged, file,
                         "cannot read " + file.string() + " as an .xls workbook");
}

// Reads every sheet with FreeXL, in this process.
std::vector<StoredSheet> ReadSheets(const std::filesystem::path& file) {
    std::vector<StoredSheet> sheets;
    {
        CheckDeclaredCells(file);
        const void* handle = nullptr;
        if (freexl_open(file.c_str(), &handle) != FREEXL_OK) {
            if (handle) freexl_close(handle);
            throw NotReadAsXls(file);
        }
        struct Closer {
            const void* h;
            ~Closer() { freexl_close(h); }
        } closer{handle};
        unsigned int count = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
            throw WorkbookError(WorkbookFault::Damaged, file, "cannot list the sheets of " + file.string());
        for (unsigned int s = 0; s < count; ++s) {
            StoredSheet sheet;
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK && name)
                sheet.name = QString::fromUtf8(name);
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) == FREEXL_OK &&
                freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
                for (unsigned int r = 0; r < rows; ++r)
                    for (unsigned short c = 0; c < columns; ++c) {
                        FreeXL_CellValue value;
                        if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) continue;
                        SheetCell cell;
                        switch (value.type) {
                            case FREEXL_CELL_INT:
                                cell.type = SheetCellType::Float;
                                cell.number = value.value.int_value;
                                break;
                            case FREEXL_CELL_DOUBLE:
                                cell.type = SheetCellType::Float;
                                cell.number = value.value.double_value;
                                break;
                            case FREEXL_CELL_TEXT:
                            case FREEXL_CELL_SST_TEXT:
                                cell.type = SheetCellType::String;
                                cell.text = QString::fromUtf8(value.value.text_value);
                                break;
                            case FREEXL_CELL_DATE:
                            case FREEXL_CELL_DATETIME:
                            case FREEXL_CELL_TIME:
                                cell.type = SheetCellType::Float;
                                cell.dateFormat = true;
                                cell.number =
                                    DaySerial(QString::fromUtf8(value.value.text_value), value.type);
                                break;
                            default:
                                continue;  // no value
                        }
                        sheet.Put(static_cast<int>(r), c, std::move(cell));
                    }
            }
            sheets.push_back(std::move(sheet));
        }
    }
    return sheets;
}

// What the reading child hands back: a status byte (0 sheets follow, 1 an error text follows), then
// the sheets with their cells.
constexpr quint8 kSheetsFollow = 0;
constexpr quint8 kErrorFollows = 1;
// More than any workbook within the declared-cell limit hands back.
constexpr qsizetype kMaxReply = qsizetype{1} << 30;

QByteArray EncodeSheets(const std::vector<StoredSheet>& sheets) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << kSheetsFollow << static_cast<quint32>(sheets.size());
    for (const StoredSheet& sheet : sheets) {
        out << sheet.name << static_cast<quint32>(sheet.cells.size());
        for (const auto& [at, cell] : sheet.cells)
            out << static_cast<qint32>(at.first) << static_cast<qint32>(at.second)
                << static_cast<qint32>(cell.type) << cell.text << cell.number << cell.dateFormat;
    }
    return bytes;
}

std::vector<StoredSheet> DecodeSheets(const QByteArray& bytes, const std::filesystem::path& file) {
    QDataStream in(bytes);
    quint8 status = kErrorFollows;
    in >> status;
    if (status == kErrorFollows) {
        qint32 fault = 0;
        quint64 limit = 0;
        QString text;
        in >> fault >> limit >> text;
        if (in.status() != QDataStream::Ok || fault < 0 ||
            fault > static_cast<qint32>(WorkbookFault::Unreadable))
            throw NotReadAsXls(file);
        throw WorkbookError(static_cast<WorkbookFault>(fault), file, text.toStdString(), limit);
    }
    quint32 count = 0;
    in >> count;
    std::vector<StoredSheet> sheets;
    for (quint32 s = 0; s < count && in.status() == QDataStream::Ok; ++s) {
        StoredSheet sheet;
        quint32 cells = 0;
        in >> sheet.name >> cells;
        for (quint32 i = 0; i < cells && in.status() == QDataStream::Ok; ++i) {
            qint32 row = 0, column = 0, type = 0;
            SheetCell cell;
            in >> row >> column >> type >> cell.text >> cell.number >> cell.dateFormat;
            cell.type = static_cast<SheetCellType>(type);
            sheet.Put(row, column, std::move(cell));
        }
        sheets.push_back(std::move(sheet));
    }
    if (in.status() != QDataStream::Ok) throw NotReadAsXls(file);
    return sheets;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Reads the sheets in a child process; a reader that crashes or ends without a reply is a file that
// cannot be read.
std::vector<StoredSheet> ReadSheetsApart(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    switch (CheckCompoundDirectory(in)) {
        case CompoundDirectory::NotCompound:
            throw NotReadAsXls(file);
        case CompoundDirectory::Damaged:
            throw WorkbookError(WorkbookFault::Damaged, file,
                                "the workbook " + file.string() +
                                    " is damaged: its directory does not hold together; it is not read");
        case CompoundDirectory::Sound:
            break;
    }
    in.close();
    int fds[2];
    if (::pipe(fds) != 0)
        throw WorkbookError(WorkbookFault::Unreadable, file,
                            "cannot read " + file.string() + ": no pipe for the reader");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw WorkbookError(WorkbookFault::Unreadable, file,
                            "cannot read " + file.string() + ": the reader did not start");
    }
    if (child == 0) {
        // A fault in the reader ends it by its signal, as it is: no crash handler inherited from the
        // parent (a sanitizer's or a fuzzer's) reports it as the parent's own.
        for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            std::signal(fault, SIG_DFL);
        ::close(fds[0]);
        QByteArray reply;
        try {
            reply = EncodeSheets(ReadSheets(file));
        } catch (const WorkbookError& e) {
            QDataStream out(&reply, QIODevice::WriteOnly);
            out << kErrorFollows << static_cast<qint32>(e.fault()) << static_cast<quint64>(e.limit())
                << QString::fromStdString(e.what());
        } catch (const std::exception& e) {
            QDataStream out(&reply, QIODevice::WriteOnly);
            out << kErrorFollows << static_cast<qint32>(WorkbookFault::Damaged) << quint64{0}
                << QString::fromStdString(e.what());
        }
        ::_exit(WriteAll(fds[1], reply) ? 0 : 1);
    }
    ::close(fds[1]);
    QByteArray reply;
    char chunk[65536];
    bool tooLarge = false;
    for (;;) {
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (reply.size() + n > kMaxReply) {
            tooLarge = true;
            break;
        }
        reply.append(chunk, n);
    }
    ::close(fds[0]);
    if (tooLarge) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (tooLarge)
        throw WorkbookError(WorkbookFault::UnpacksTooLarge, file,
                            "the workbook " + file.string() + " unpacks to more than " +
                                std::to_string(kMaxReply >> 20) + " MB; it is not read",
                            static_cast<std::uint64_t>(kMaxReply >> 20));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || reply.isEmpty()) throw NotReadAsXls(file);
    return DecodeSheets(reply, file);
}

class XlsWorkbook final : public StoredWorkbook {
  public:
    explicit XlsWorkbook(const std::filesystem::path& file) { sheets_ = ReadSheetsApart(file); }
};

}  // namespace

std::unique_ptr<Workbook> OpenXlsWorkbook(const std::filesystem::path& file) {
    return std::make_unique<XlsWorkbook>(file);
}

}  // namespace kav::editors::celltable
