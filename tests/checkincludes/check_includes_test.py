#!/usr/bin/env python3
"""scripts/check-includes over small trees: includes up the layer order, circles of folders inside a
layer (direct, round three folders, nested, through a folder's own files), test folders left free, the
ranks of a layer's sub-folders and a layer table whose folders straddle the order; and over the
repository, whose folders follow the order."""
import importlib.machinery
import importlib.util
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "check-includes")
loader = importlib.machinery.SourceFileLoader("check_includes", SCRIPT)
spec = importlib.util.spec_from_loader("check_includes", loader)
check_includes = importlib.util.module_from_spec(spec)
loader.exec_module(check_includes)


def include_lines(*targets):
    return "".join(f'#include "{target}"\n' for target in targets)


class Tree:
    """A temporary source tree: {path: [included paths]}."""

    def __init__(self, files):
        self.work = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.work.name)
        for path, targets in files.items():
            file = self.root / path
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text("#pragma once\n" + include_lines(*targets), encoding="utf-8")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.work.cleanup()

    def check(self):
        return check_includes.check(self.root)

    def run(self, *args):
        return subprocess.run([sys.executable, SCRIPT, *args, str(self.root)], capture_output=True, text=True)


def circles_of(failures):
    """The first line of each folder circle among the failures."""
    return [failure.split("\n")[0] for failure in failures if check_includes.is_circle(failure)]


class LayerOrderTest(unittest.TestCase):
    def test_an_include_up_the_order_fails_and_one_down_passes(self):
        with Tree({
            "config/model/screen/tx.h": ["config/link/worker/worker.h"],
            "config/link/worker/worker.h": ["config/model/common/enums.h"],
            "config/model/common/enums.h": [],
        }) as tree:
            failures, _ = tree.check()
        self.assertEqual(failures, [
            'config/model/screen/tx.h:2: includes "config/link/worker/worker.h": '
            "config/model includes config/link, which is above it"])

    def test_layers_of_one_folder_follow_the_order(self):
        # The video-processor folder once held layers below and above the library's exports.
        old = {"config/link": 3, "config/videoproc/protocol": 4, "config/videoproc/tasks": 5, "config/api": 6,
               "config/widgets": 7, "config/videoproc/ui": 8, "config/windows": 9}
        self.assertEqual(check_includes.straddling_folders(old), ["config/videoproc"])
        # A layer inside another layer.
        self.assertEqual(check_includes.straddling_folders({"config/link": 3, "config/link/videoproc": 4}),
                         ["config/link"])
        self.assertEqual(check_includes.straddling_folders(check_includes.CONFIG_RANKS), [])
        self.assertEqual(check_includes.straddling_folders(check_includes.PLAYER_RANKS), [])


class FolderCircleTest(unittest.TestCase):
    def test_two_sub_folders_that_include_each_other_fail_with_both_includes(self):
        with Tree({
            "config/windows/pages/config_page.h": [],
            "config/windows/pages/config_page_table.cpp": ["config/windows/scanpage/scan_page.h"],
            "config/windows/scanpage/scan_page.h": ["config/windows/pages/config_page.h"],
        }) as tree:
            failures, ranking = tree.check()
            run = tree.run()
        self.assertEqual(failures, [
            "config/windows: folder circle of pages, scanpage:\n"
            '  config/windows/pages/config_page_table.cpp:2: includes "config/windows/scanpage/scan_page.h"\n'
            '  config/windows/scanpage/scan_page.h:2: includes "config/windows/pages/config_page.h"'])
        self.assertNotIn("config/windows", ranking)
        self.assertEqual(run.returncode, 1)
        self.assertIn("config/windows: folder circle of pages, scanpage:", run.stdout)
        self.assertIn("0 include(s) point up the layer order, 1 folder circle(s)", run.stderr)

    def test_a_circle_round_three_folders_names_its_folders_only(self):
        with Tree({
            "config/videoproc/ui/console/a.h": ["config/videoproc/ui/canvas/b.h"],
            "config/videoproc/ui/canvas/b.h": ["config/videoproc/ui/scheme/c.h"],
            "config/videoproc/ui/scheme/c.h": ["config/videoproc/ui/console/a.h"],
            "config/videoproc/ui/ledscreen/d.h": ["config/videoproc/ui/console/a.h"],
        }) as tree:
            failures, _ = tree.check()
        self.assertEqual(failures, [
            "config/videoproc/ui: folder circle of canvas, console, scheme:\n"
            '  config/videoproc/ui/canvas/b.h:2: includes "config/videoproc/ui/scheme/c.h"\n'
            '  config/videoproc/ui/console/a.h:2: includes "config/videoproc/ui/canvas/b.h"\n'
            '  config/videoproc/ui/scheme/c.h:2: includes "config/videoproc/ui/console/a.h"'])

    def test_a_circle_is_found_at_the_folder_that_holds_both_sides(self):
        # The parts inside protocol/ and tasks/ differ, but the two steps include each other.
        with Tree({
            "config/link/videoproc/protocol/state/qiv_state.h": ["config/link/videoproc/tasks/tasks/qiv_tasks.h"],
            "config/link/videoproc/tasks/tasks/qiv_tasks.h": ["config/link/videoproc/protocol/exchange/ex.h"],
            "config/link/videoproc/protocol/exchange/ex.h": [],
        }) as tree:
            failures, ranking = tree.check()
        self.assertEqual(circles_of(failures), ["config/link/videoproc: folder circle of protocol, tasks:"])
        # Inside protocol/ the two parts still rank apart.
        self.assertEqual(ranking["config/link/videoproc/protocol"], {"exchange": 0, "state": 0})

    def test_a_folder_s_own_files_and_a_sub_folder_make_a_circle(self):
        with Tree({
            "testpattern/exports.cpp": ["testpattern/core/test_window.h"],
            "testpattern/core/test_window.h": ["testpattern/probix.h"],
            "testpattern/probix.h": [],
        }) as tree:
            failures, _ = tree.check()
        self.assertEqual(circles_of(failures), ["testpattern: folder circle of ., core:"])

    def test_folders_of_different_layers_are_ranked_by_the_layer_order_only(self):
        with Tree({
            "config/link/worker/worker.h": ["config/model/screen/tx.h"],
            "config/model/screen/tx.h": [],
            "config/api/library_state.h": ["config/link/worker/worker.h"],
        }) as tree:
            failures, _ = tree.check()
        self.assertEqual(failures, [])

    def test_test_folders_may_include_anything(self):
        with Tree({
            "config/windows/pages/config_page.h": [],
            "config/windows/pages/testing/page_views.h": ["config/windows/scanpage/scan_page.h"],
            "config/windows/pages/tests/page_test.cpp": ["config/windows/scanpage/scan_page.h"],
            "config/windows/scanpage/scan_page.h": ["config/windows/pages/config_page.h"],
            "config/windows/scanpage/tests/scan_test.cpp": ["config/windows/pages/testing/page_views.h"],
        }) as tree:
            failures, ranking = tree.check()
        self.assertEqual(failures, [])
        self.assertEqual(ranking["config/windows"], {"pages": 0, "scanpage": 1})


class RanksTest(unittest.TestCase):
    def test_each_sub_folder_ranks_one_above_the_highest_it_includes(self):
        with Tree({
            "config/windows/pages/config_page.h": [],
            "config/windows/firmwarepage/device_firmware_page.h": ["config/windows/pages/config_page.h"],
            "config/windows/txcfirmware/txc_firmware_page.h": ["config/windows/firmwarepage/device_firmware_page.h"],
            "config/windows/pagetable/config_page_table.cpp": [
                "config/windows/txcfirmware/txc_firmware_page.h", "config/windows/pages/config_page.h"],
            "config/windows/statuscolour/status_colour.h": [],
        }) as tree:
            failures, ranking = tree.check()
            run = tree.run("--ranks")
        self.assertEqual(failures, [])
        self.assertEqual(ranking["config/windows"],
                         {"pages": 0, "statuscolour": 0, "firmwarepage": 1, "txcfirmware": 2, "pagetable": 3})
        self.assertEqual(run.returncode, 0)
        self.assertIn("config/windows: pages statuscolour < firmwarepage < txcfirmware < pagetable\n", run.stdout)


class RepositoryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.failures, cls.ranking = check_includes.check(ROOT)

    def test_the_repository_passes(self):
        self.assertEqual(self.failures, [])

    def test_the_parameter_window_s_page_table_is_above_every_page_it_joins(self):
        ranks = self.ranking["config/windows"]
        for page in ["pages", "scanpage", "displaypages", "rxcconnection", "txcfirmware", "rxcfirmware",
                     "mfcfirmware", "txcselect"]:
            self.assertLess(ranks[page], ranks["pagetable"], page)
        self.assertLess(ranks["rxcparameters"], ranks["rxcconnection"])

    def test_the_video_processor_link_ranks_its_protocol_below_its_tasks(self):
        self.assertEqual(self.ranking["config/link/videoproc"], {"protocol": 0, "tasks": 1})
        ranks = self.ranking["config/videoproc/ui"]
        self.assertLess(ranks["scheduledialog"], ranks["console"])


if __name__ == "__main__":
    unittest.main()
