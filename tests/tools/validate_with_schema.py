"""Validates project text files against a JSON Schema with the standard
validator: one line per file, 'FILE: valid' or 'FILE: invalid: WHY'."""
import base64
import json
import sys

import jsonschema
import yaml


def plain(value):
    # !!binary loads as bytes; project text means base64 there.
    if isinstance(value, bytes):
        return base64.b64encode(value).decode()
    if isinstance(value, dict):
        return {k: plain(v) for k, v in value.items()}
    if isinstance(value, list):
        return [plain(v) for v in value]
    return value


def main():
    with open(sys.argv[1]) as f:
        schema = json.load(f)
    jsonschema.Draft7Validator.check_schema(schema)
    validator = jsonschema.Draft7Validator(schema)
    for path in sys.argv[2:]:
        with open(path) as f:
            document = plain(yaml.safe_load(f))
        error = jsonschema.exceptions.best_match(validator.iter_errors(document))
        if error is None:
            print(f"{path}: valid")
        else:
            where = "/".join(str(p) for p in error.absolute_path)
            print(f"{path}: invalid: at {where}: {error.message}")


main()
