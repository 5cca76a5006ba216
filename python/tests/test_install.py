"""Installing per checkout: the package under test is this build's, and
installing a second checkout's build over the first says so, naming both."""
import os
import subprocess

import shoalix
from conftest import ROOT

INSTALL = os.path.join(ROOT, "tools", "install_python.sh")


def test_the_package_under_test_is_this_builds():
    # CTest names the build's python folder; nothing installed for the
    # machine comes before it.
    here = os.environ.get("SHOALIX_PYTHON_DIR")
    assert here, "run by CTest, which names the build's python folder"
    assert os.path.realpath(os.path.dirname(shoalix.__path__[0])) == os.path.realpath(here)


def other_checkout(tmp_path):
    """A second build: its python/shoalix links to this build's files."""
    ours = shoalix.__path__[0]
    build = tmp_path / "other" / "build"
    package = build / "python" / "shoalix"
    package.mkdir(parents=True)
    for name in os.listdir(ours):
        if name.endswith((".py", ".so")):
            os.symlink(os.path.realpath(os.path.join(ours, name)), package / name)
    return build


def install(build, site):
    env = dict(os.environ, SHOALIX_SITE_PACKAGES=str(site))
    return subprocess.run(["bash", INSTALL, str(build)], capture_output=True, text=True,
                          timeout=120, env=env)


def test_installing_a_second_checkout_says_so_loudly(tmp_path):
    site = tmp_path / "site"
    ours = os.path.dirname(os.path.dirname(shoalix.__path__[0]))  # BUILD of BUILD/python
    theirs = other_checkout(tmp_path)
    first = install(ours, site)
    assert first.returncode == 0, first.stderr
    assert first.stderr == ""
    assert (site / "shoalix.pth").read_text() == os.path.join(ours, "python") + "\n"
    second = install(theirs, site)
    assert second.returncode == 0, second.stderr
    assert "named another build" in second.stderr
    assert os.path.join(ours, "python") in second.stderr
    assert str(theirs / "python") in second.stderr
    assert (site / "shoalix.pth").read_text() == str(theirs / "python") + "\n"
    # The import from any folder now finds the second checkout.
    assert second.stdout.strip().endswith("from " + str(theirs / "python" / "shoalix"))
    again = install(theirs, site)
    assert again.returncode == 0 and again.stderr == ""
