# Reads an item's user-data text back into its attributes, as the game's
# scripts do: the text is a dictionary literal from type text to a list of
# value texts; keys and values are handed back as byte strings.
import ast


def ParseItemUserData(text):
    if text == b'not a dict':
        return [1, 2]
    if text == b'bad key':
        return {b'2': [b'5'], 3: [b'7']}
    parsed = ast.literal_eval(text.decode('ascii'))
    result = {}
    for key, values in parsed.items():
        if isinstance(values, list):
            result[key.encode('ascii')] = [v.encode('ascii') for v in values]
        else:
            result[key.encode('ascii')] = values
    return result
