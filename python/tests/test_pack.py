"""The payload of an ensemble task: every input file the model's reader
finds named shipped under a flat name, the configuration rewritten to
those names, nothing else touched."""

from pathlib import Path

from shoalix.ensemble import pack


def test_pack_ships_every_input_file_and_rewrites_the_names(tmp_path):
    sub = tmp_path / "data"
    sub.mkdir()
    (sub / "shore.dat").write_text("shore\n")
    (tmp_path / "reg.dat").write_text("reg\n")
    (tmp_path / "w 1.dat").write_text("waves\n")
    (tmp_path / "wl.dat").write_text("levels\n")
    outside = tmp_path.parent / f"{tmp_path.name}_tide.dat"
    outside.write_text("tide\n")
    cfg = tmp_path / "case.cfg"
    cfg.write_text(
        "SHOALIX:\n"
        "INIFILE: data/shore.dat\n"
        "regfile: reg.dat\n"
        " INIFILE: ignored.dat\n"            # a blank before the key: not a key line
        "WAVEID: 10 12.0 8776 'w 1.dat'\n"
        "WAVEID: 20 12.0 8776 'w 1.dat'\n"   # the same file twice is shipped once
        "WLFILE: 100, wl.dat\n"
        f"TIDEFILE: 5 100 '{outside}'\n"  # quoted: a leading slash would end the values

        "BYPFILE: \"missing file.dat\"\n"   # named but absent: stays absent
        "PRFILE: case.prt\n"
        "K1: 0.5\n")
    payload, members = pack(cfg, members=[{"K1": 0.4, "WLFILE": "100 wl.dat"}])
    text = payload["text"].splitlines()
    files = payload["files"]
    assert sorted(files.values()) == [b"levels\n", b"reg\n", b"shore\n", b"tide\n", b"waves\n"]
    assert all("/" not in n and " " not in n for n in files)
    by_content = {v: k for k, v in files.items()}
    assert text[1] == "INIFILE: " + by_content[b"shore\n"]
    assert text[2] == "REGFILE: " + by_content[b"reg\n"]
    assert text[3] == " INIFILE: ignored.dat"
    assert text[4] == f"WAVEID: 10 12.0 8776 {by_content[b'waves' + bytes([10])]}"
    assert text[5] == f"WAVEID: 20 12.0 8776 {by_content[b'waves' + bytes([10])]}"
    assert text[6] == f"WLFILE: 100 {by_content[b'levels' + bytes([10])]}"
    assert text[7] == f"TIDEFILE: 5 100 {by_content[b'tide' + bytes([10])]}"
    assert text[8].startswith("BYPFILE: in") and text[8].endswith("_missing_file.dat")
    assert text[9:] == ["PRFILE: case.prt", "K1: 0.5"]
    assert members[0].lines == f"K1: 0.4\nWLFILE: 100 {by_content[b'levels' + bytes([10])]}\n"
    assert members[0].replaced == []
    assert payload["name"] == "case.cfg"
    outside.unlink()
