/*
 * Builds zip archives on disk with libarchive. One writer takes complete parts from a map, the
 * other repeats a block so that a huge member never sits in memory; both write a header and then
 * data for each entry, and close the archive at the end. The workbook builder fills a map of XML
 * parts and passes it to the map writer. Those parts point at one another by relationship id,
 * shared string index and style index, so a change to one of these must be made on both sides.
 */
#pragma once
// A small .xlsx written part by part: sheet "Data" uses A1:D10 with columns 140, default, 31 and 31
// pixels wide and one cell of each kind in rows 1-3; sheet "Offset" uses C3:E7; sheet "Plain"
// gives no positions (A1:B2).
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kav::editors::celltable {

// Entries come out in the map's sorted order, not the order of insertion, and a name can occur
// once.
inline void WriteZip(const std::filesystem::path& file, const std::map<std::string, std::string>& parts) {
    std::unique_ptr<archive, decltype(&archive_write_free)> zip(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(zip.get());
    archive_write_open_filename(zip.get(), file.c_str());
    for (const auto& [name, data] : parts) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            &archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.c_str());
        // The size belongs to the header, so it must be set before archive_write_header.
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(data.size()));
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_write_header(zip.get(), entry.get());
        archive_write_data(zip.get(), data.data(), data.size());
    }
    archive_write_close(zip.get());
}

// A member written in pieces: `head`, then `body` `repeat` times, then `tail`, so that a member far
// larger than the test's memory can be packed.
struct RepeatedMember {
    std::string name;
    std::string head;
    std::string body;
    std::size_t repeat = 0;
    std::string tail;
};

// Unlike the map writer, this keeps the caller's order and lets two members share a name. A
// `repeat` of 0 writes just head and tail.
inline void WriteRepeatedZip(const std::filesystem::path& file, const std::vector<RepeatedMember>& members) {
    std::unique_ptr<archive, decltype(&archive_write_free)> zip(archive_write_new(), &archive_write_free);
    archive_write_set_format_zip(zip.get());
    archive_write_open_filename(zip.get(), file.c_str());
    for (const RepeatedMember& m : members) {
        // Must equal the bytes written below: a 10-byte head, a 4-byte body repeated 3 times and a
        // 5-byte tail give 27.
        const std::size_t size = m.head.size() + m.body.size() * m.repeat + m.tail.size();
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            &archive_entry_free);
        archive_entry_set_pathname(entry.get(), m.name.c_str());
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_write_header(zip.get(), entry.get());
        archive_write_data(zip.get(), m.head.data(), m.head.size());
        std::string block;
        for (std::size_t i = 0; i < m.repeat; ++i) {
            block += m.body;
            // Copies gather up to 1 MiB before they are written; a 1000-byte body goes out after
            // 1049 copies. The second condition writes the remainder on the last pass, without
            // which the member would fall short of its declared size.
            if (block.size() >= 1 << 20 || i + 1 == m.repeat) {
                archive_write_data(zip.get(), block.data(), block.size());
                block.clear();
            }
        }
        archive_write_data(zip.get(), m.tail.data(), m.tail.size());
    }
    archive_write_close(zip.get());
}

inline void WriteXlsxFixture(const std::filesystem::path& file) {
    std::map<std::string, std::string> parts;
    parts["[Content_Types].xml"] =
        R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
    parts["xl/workbook.xml"] =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Offset" sheetId="2" r:id="rId2"/><sheet name="Plain" sheetId="3" r:id="rId3"/></sheets></workbook>)";
    // Covers both target forms: rId1 and rId3 are relative to xl/, rId2 starts at the package
    // root.
    parts["xl/_rels/workbook.xml.rels"] =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Target="worksheets/sheet1.xml" Type="x"/><Relationship Id="rId2" Target="/xl/worksheets/sheet2.xml" Type="x"/><Relationship Id="rId3" Target="worksheets/sheet3.xml" Type="x"/></Relationships>)";
    parts["xl/sharedStrings.xml"] =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>shared text</t></si><si><r><t>joi</t></r><r><t>ned</t></r></si></sst>)";
    // Cells pick a style by position in cellXfs: 1 is a built-in date, 2 a custom format whose
    // date letters stand inside quotes and so do not make it a date.
    parts["xl/styles.xml"] =
        R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts><numFmt numFmtId="164" formatCode="&quot;day&quot; 0.00"/></numFmts><cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/></cellXfs></styleSheet>)";
    std::string rows;
    rows +=
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="inlineStr"><is><t>inline text</t></is></c><c r="C1"><v>1.0000000000000001E-5</v></c><c r="D1"><v>1.5E+20</v></c></row>)";
    // C2 repeats the value of C1 as a formula result, since the two become different text: C1
    // gives 0.00001, C2 gives 1E-5.
    rows +=
        R"(<row r="2"><c r="A2" t="b"><v>1</v></c><c r="B2" t="e"><v>#DIV/0!</v></c><c r="C2"><f>1/100000</f><v>1.0000000000000001E-5</v></c><c r="D2" t="str"><f>"joi"&amp;"ned"</f><v>joined</v></c></row>)";
    rows += R"(<row r="3"><c r="A3" s="1"><v>45356</v></c><c r="B3" s="2"><v>45356</v></c></row>)";
    rows += R"(<row r="10"><c r="D10"><v>7</v></c></row>)";
    // The declared dimension is wider than the cells, so a used range of A1:D10 can come only from
    // the cells themselves. Width 20 works out at 140.49 pixels and 4.5 at 31.99, both cut to
    // whole pixels.
    parts["xl/worksheets/sheet1.xml"] =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1:Z99"/><cols><col min="1" max="1" width="20" customWidth="1"/><col min="3" max="4" width="4.5" customWidth="1"/></cols><sheetData>)" +
        rows + "</sheetData></worksheet>";
    parts["xl/worksheets/sheet2.xml"] =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="3"><c r="C3"><v>1</v></c></row><row r="7"><c r="E7" t="s"><v>0</v></c></row></sheetData></worksheet>)";
    // Positions left out (they follow the previous row or cell), and one out of the format's range.
    parts["xl/worksheets/sheet3.xml"] =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row><c><v>1</v></c><c><v>2</v></c></row><row><c t="inlineStr"><is><t>x</t></is></c><c r="ZZZZ99"><v>5</v></c></row></sheetData></worksheet>)";
    WriteZip(file, parts);
}

}  // namespace kav::editors::celltable
