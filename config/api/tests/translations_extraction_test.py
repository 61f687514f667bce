#!/usr/bin/env python3
"""The extraction of scripts/translations over the configuration library's sources and over small
sources of the shapes it reads: the texts of helpers, item tables, grids, field choices and both
branches of a choice reach the catalog; object names and excluded tables do not; the player's
catalog keeps its own rules."""
import importlib.machinery
import importlib.util
import os
import re
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
loader = importlib.machinery.SourceFileLoader("translations", os.path.join(ROOT, "scripts", "translations"))
spec = importlib.util.spec_from_loader("translations", loader)
translations = importlib.util.module_from_spec(spec)
loader.exec_module(translations)


def keys_of(pot):
    return {key for key, _, _ in translations.entries(translations.read(pot))}


def tunora_keys_of_source(source):
    """The texts the configuration library's extraction finds in one source file (without those of the
    library's data files, which every extraction adds)."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "source.cpp"), "w", encoding="utf-8") as f:
            f.write(source)
        pot = os.path.join(work, "tunora.pot")
        translations.extract("tunora", [work], pot, config_rules=True)
        return keys_of(pot) - {text for _, _, text in translations.resource_texts("tunora")}


class ConfigCatalogTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        pot = os.path.join(cls.work.name, "tunora.pot")
        translations.extract("tunora", ["config"], pot, config_rules=True)
        cls.keys = keys_of(pot)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_texts_the_windows_show_are_found(self):
        for text in [
            "Device", "Option", "Scale: ",                          # the console's Text(...) helper
            "Image layout", "Firmware upgrade",                     # the function group bar's items
            "Set the test pattern of %s to ",                       # second branch of Tr(c ? a : b)
            "Send device configuration", "Multi function card firmware",  # the controller window's tree
            "QY synchronous send card", "QIV video processor",      # the send-device kinds
            "Search %s", "Send card %d",                            # formats of the request helpers
            "Switch mode", "Factory settings", "Auto adjust",       # the Other-setting rows
            "Gamma type", "Preset A",                               # display-parameter fields, choices
            "Cross splicing", "Export 2x2 combination arrangement", "OUT", "video processor",
            "Shift clock low", "Row scan table", "Chip code",       # display-parameter field helpers
            "Display parameters (high refresh)", "Last frame",      # a page title, a choice table
            "Check send device", "Update send device firmware",     # the firmware page's groups
            "Col count", "Row count", "Dynamic contrast",           # pairs and rows kept in tables
            "RTC time", "Device bar-code", "Bring to front",        # version lines, the canvas menu
            "Boot LOGO", "Play/Pause", "Save user mode",            # marked captions, the USB keys
            "HDMI width", "Modify the DVI1 EDID parameters of the %s",   # captions and formats in tables
            "Set the image %d hotspare of the %s to ",              # the layout page's image formats
            "Send card %d not search receiver card!",               # both branches of a counting message
            "Detected (%s) receiver card may be faulty, please check!",
            "SSID and password can not be empty!",                  # the Wi-Fi settings' refusals
            "then the number is cancelled,",                        # a piece of a connection help row
            "Video(Hight Refresh)", "Recommended mode", "Text mode",  # the display modes' table
            "No decode", "74HC595 decode", "2018 anode",            # the row decoders' table
            "General chip",                                         # the chip catalog's name in words
            "Send display parameters", "Save scan parameters",      # a page's send texts, kept for the worker
            # a refusal passed to the page's refusal helper
            "Not found gigabit ethernet can be used, and can not switch to gigabit ethernet mode.",
            "Failed to retrieve the receiver card program under the selected conditions, please reselection!",
            "User mode %d has parameters, whether or not covered?",  # the user modes' numbered texts
            "Parse firmware update file", "Erase LOGO flash",       # the console's firmware update steps
            "Query %s signal source", "Modify the image 3 parameter of the %s",  # the console's setup steps
            # the console's refusal of a second source of image 1's kind
            "Because the signal source of image 1 is %s, it is not support to set %s of the same source type to "
            "the signal source of image 2!",
            # the send card configuration's refusal of a rate the card cannot reach
            "Send card in the current display mode ( %d*%d ), DVI frame rate maximum support %dHZ",
            # the second branch of a choice between two texts
            "%d scan module receiver card stand-up width maximum support %d pixels.",
            "Driver chip <%s> ", "does not support the <%s> cascade direction. ",  # the chip catalog's refusals
            # the load checks' refusals, kept in a variable before they are shown
            "%s over the maximum load height, please re set the receiver card connection!",
            "Receiver card connection is not provided with the receiver card",  # a load check's refusal
            # a reason of the chip catalog (an XML attribute) why the cards' firmware does not fit
            "Receiver card does not support single/double color module, please update the latest version to "
            "support the function of the controller program.",
            # questions and refusals kept in a variable before they are shown
            "Query send card list and send card list of project file are not consistent, replace will result in "
            "receiver card connection Settings reset, confirm replace?",
            "Not detected serial, check the serial cable is properly connected and installed serial driver!",
            "The device is not detected by WiFi, please check whether the WiFi is connected to a device!",
            "Detect the cascade send card address is not continuous, please power off, and then re set to send "
            "card address, and then access system.",
        ]:
            self.assertIn(text, self.keys)

    def test_object_names_and_excluded_tables_are_not_texts(self):
        for name in ["HV", "N", "SilanFile", "cbb_Other_Language", "rztbsht_Splic_Field"]:
            self.assertNotIn(name, self.keys)


class SourceShapesTest(unittest.TestCase):
    def test_item_tables_give_the_first_text_of_each_entry(self):
        source = '''
            struct TItem { int page; const char* caption; bool shown; };
            inline constexpr std::array<TItem, 2> kItems = {{
                {Page::A, "First page", true},
                {Page::B, "Second page", false},
            }};
            struct TRow { const char* name; std::span<const char* const> items; const char* caption; };
            const TRow rows[] = {
                {"cbb_Row_One", kList, "Row one"},
                {"cbb_Row_Two", {}, "Row two"},
            };
            struct TPlain { const char* file; };
            constexpr TPlain kFiles[] = {{"data.bin"}};
        '''
        captioned = translations.captioned_types([source])
        texts = [t for _, _, t in translations.item_table_texts("x.cpp", source, captioned)]
        self.assertEqual(texts, ["First page", "Second page", "Row one", "Row two"])

    def test_both_branches_of_a_choice_and_field_choices(self):
        source = '''
            Text(m == 0 ? "Direct link" : "Fixed IP mode", set);
            fields.push_back(Choice("Key_Name", "Mode", &D::Mode, {{"Soft", 0}, {"Hard_Name", 1}}));
            Other(flag ? "not a" : "keyword");
        '''
        self.assertEqual([t for _, _, t in translations.choice_texts("x.cpp", source)], ["Fixed IP mode"])
        self.assertEqual([t for _, _, t in translations.choice_list_texts("x.cpp", source)], ["Soft"])

    def test_grids_of_texts(self):
        source = 'constexpr const char* kNotes[2][2] = {\n {"One", "Two"},\n {"Three", "obj_name"},\n};'
        texts = [t for _, _, t in translations.config_texts({"x.cpp": source})]
        self.assertEqual(sorted(texts), ["One", "Three", "Two"])

    def test_caption_helpers_and_marked_keys(self):
        source = '''
            f.push_back(FreqPart("Freq_L", "Shift clock low", &D::Freq_L, &D::Freq_L, &D::Freq_H, &D::Freq));
            fields.push_back(Mode17Text("Pwm_HR.FactoryChipID", "Chip code", text));
            line += VersionLineLabel("RTC time") + time;
            l.Value("Device bar-code", code);
            layer.children = {Item("Bring to front", Tag(TCanvasMenuTag::BringToFront))};
            constexpr TDeviceFirmwareForm kForm{.checkGroup = win::N_("Check send device"), .folder = "Txc"};
            reg2_bBlanking = ChipDefaults(node).Flag(child, "reg2_bBlanking", 1);
            f.push_back(Flag("RSTable_Enabled_HR", "Row scan table", &D::RSTable_Enabled_HR));
        '''
        keys = tunora_keys_of_source(source)
        self.assertEqual(keys, {"Shift clock low", "Chip code", "RTC time", "Device bar-code", "Bring to front",
                                "Check send device"})

    def test_helpers_of_the_video_processor_pages(self):
        source = '''
            QueueWindow(image, WithImage("Modify the image %d parameter of the %s", image));
            rztb_USB_Play = AddKey("rztb_USB_Play", "Play/Pause", TQIVUsbKey::PlayPause);
            text = Joined("Pause", "USB broadcast");
            text = TrFormat("Switch to %s", "Last song");
            Message(Fmt("Query the %s firmware information", "WiFi module"));
            if (ssid.empty()) return refuse("SSID and password can not be empty!");
            button->setObjectName(QString("rztb_Mode_User_%1").arg(i + 1));
        '''
        keys = tunora_keys_of_source(source)
        self.assertEqual(keys, {"Modify the image %d parameter of the %s", "Play/Pause", "Pause", "USB broadcast",
                                "Switch to %s", "Last song", "Query the %s firmware information", "WiFi module",
                                "SSID and password can not be empty!"})

    def test_player_catalog_keeps_its_own_rules(self):
        with tempfile.TemporaryDirectory() as work:
            pot = os.path.join(work, "kavrinova.pot")
            translations.extract("kavrinova", ["player"], pot)
            keys = keys_of(pot)
        self.assertFalse([k for k in keys if re.fullmatch(r"Element_\w+", k)])


class PlayerCatalogTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        pot = os.path.join(cls.work.name, "kavrinova.pot")
        translations.extract("kavrinova", ["player"], pot)
        cls.keys = keys_of(pot)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_texts_the_program_page_editor_shows_are_found(self):
        texts = ["Play mode", "Play time (seconds)", "Area passes", "Schedule", "to", "Background",
                 "Gradient style", "Colours", "Volume (%)", "Up", "Down"]
        self.assertEqual([t for t in texts if t not in self.keys], [])

    def test_texts_of_helpers_tables_and_the_transition_list_are_found(self):
        texts = ["Ask before exit", "The start delay is out of range",   # the options dialog's rows, faults
                 "Colorful Static", "Insert Column Left", "Time Cut",     # an effect table, tool buttons
                 "3D Door", "two door up down",                          # the built-in transition list
                 "(Fastest)", "(Slowest)", "Unknown charset %1"]         # the flash speeds, a charset
        self.assertEqual([t for t in texts if t not in self.keys], [])

    def test_menu_item_names_of_the_area_kinds_are_not_texts(self):
        names = ["AddArtText1", "AddVideoCard1", "AddWeather1", "VCDDVD1"]
        self.assertEqual([n for n in names if n in self.keys], [])
        self.assertIn("Add Art Text Window", self.keys)


if __name__ == "__main__":
    sys.exit(unittest.main())
