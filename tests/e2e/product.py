"""The product as the tests and benchmarks meet it: its window titles and
texts, the build folder, and installation folders with stand-ins for the
product's own programs. Needs nothing beyond the standard library, so the
Linux tests, the Wine tests and bench/run_all.py share it."""
import os
import shutil
from pathlib import Path

TITLE = "Merrow Quillmark Server Helper: About"
INFO_TITLE = "Merrow Quillmark Server Helper Information"
ERROR_TITLE = "Merrow Quillmark Server Helper Error"
LOCK_PREFIX = "Merrow Quillmark Server-"
# The module rows' names as one column, an empty line between rows; each row
# is a name label and a version label.
NAMES = "Merrow Quillmark Server\n\nMerrow Tessivo Add-on CLI\n\nMerrow Quillmark Dispatcher"
ROW_COUNT = 3
ABOUT_LINE = "Merrow Software GmbH | Hamburg | Germany | support@merrow.example | https://www.merrow.example"
GUIDANCE = ("Please use Quillmark Standalone for configuring server jobs and profiles. Please use the Quillmark "
            "Tools / Server menu \nitem in order to open the server overview in Quillmark standalone.")
# The grey of the window's panel and of its buttons' face.
PANEL = (65, 65, 65)
# The Start Server button's middle, in client coordinates.
START_SERVER = (570, 485)

# The build folder the tests run from: QUILLMARK_BUILD_DIR, else build/ of the checkout.
BUILD = Path(os.environ.get("QUILLMARK_BUILD_DIR", Path(__file__).resolve().parents[2] / "build"))


def missing_text(path):
    """The missing-module message for a module path."""
    return f"The module 'Merrow Quillmark Server' could not be found.\n{path}"


class Installation:
    """An installation folder with stand-ins for the product's own programs;
    `platform` "win" takes the Windows stand-ins of a Windows build."""

    def __init__(self, folder, build, platform="posix"):
        self.folder = Path(folder)
        self.build = Path(build)
        self.suffix = "_win.exe" if platform == "win" else ""
        (self.folder / "cli").mkdir(parents=True, exist_ok=True)

    @property
    def module(self):
        return self.folder / "cli" / "Quillmark.exe"

    @property
    def application(self):
        return self.folder / "Merrow Quillmark.exe"

    def add_module(self, output=None, answers=(), **config):
        """The module stand-in; `answers` are what its first runs print, one
        each, where it would print `output` (or its own version line)."""
        shutil.copy(self.build / "standins" / f"module_standin{self.suffix}", self.module)
        if output is not None:
            Path(str(self.module) + ".out").write_bytes(output)
        for run, answer in enumerate(answers, start=1):
            Path(f"{self.module}.out.{run}").write_bytes(answer)
        Path(str(self.module) + ".cfg").write_text(
            "".join(f"{key}={value}\n" for key, value in config.items()))

    def add_application(self, **config):
        shutil.copy(self.build / "standins" / f"desktop_standin{self.suffix}", self.application)
        Path(str(self.application) + ".cfg").write_text(
            "".join(f"{key}={value}\n" for key, value in config.items()))

    @staticmethod
    def _lines(path):
        if not path.exists():
            return []
        return [line for line in path.read_bytes().decode("utf-8", "surrogateescape").split("\n") if line]

    def module_runs(self):
        return self._lines(Path(str(self.module) + ".runs"))

    def module_report(self):
        """What the module inherited on its last run (it needs report=1)."""
        path = Path(str(self.module) + ".proc")
        if not path.exists():
            return None
        report = {"env": []}
        for line in self._lines(path):
            key, _, value = line.partition("=")
            if key == "env":
                report["env"].append(value)
            elif key:
                report[key] = value
        return report

    def application_run_lines(self):
        return self._lines(Path(str(self.application) + ".runs"))

    def application_runs(self):
        """The POSIX stand-in's runs, each a dict of its fields."""
        runs = []
        for line in self.application_run_lines():
            fields = dict(part.split("=", 1) for part in line.split("\t"))
            fields["args"] = fields["args"].split("|") if fields["args"] else []
            runs.append(fields)
        return runs
