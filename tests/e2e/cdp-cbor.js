// Reads the CBOR form of the DevTools pipe (--remote-debugging-pipe=cbor): a stream of
// envelopes (D8 18 5A, a 32-bit big-endian length, the contents), each a map whose maps
// and arrays are envelopes too. Text is UTF-8, an untagged byte string UTF-16LE text, a
// byte string tagged 22 binary data (here a Buffer over the same memory).

export const ENVELOPE_HEAD = 7;

// The size of the envelope at the start of `bytes`, or -1 while its head is incomplete.
export function envelopeSize(bytes) {
  if (bytes.length < ENVELOPE_HEAD) return -1;
  if (bytes[0] !== 0xd8 || bytes[1] !== 0x18 || bytes[2] !== 0x5a) throw new Error('not an envelope');
  return ENVELOPE_HEAD + bytes.readUInt32BE(3);
}

export function decode(bytes) {
  let at = 0;
  const argument = (additional) => {
    if (additional < 24) return additional;
    const width = 1 << (additional - 24);
    const value = width === 8 ? Number(bytes.readBigUInt64BE(at)) : bytes.readUIntBE(at, width);
    at += width;
    return value;
  };
  const value = () => {
    const first = bytes[at++];
    switch (first) {
      case 0xd8:
        if (bytes[at] === 0x18) at++;
        at += 5;  // the length's head and the length: the contents end themselves
        return value();
      case 0xd6: {
        const length = argument(bytes[at++] & 0x1f);
        at += length;
        return bytes.subarray(at - length, at);
      }
      case 0xbf: {
        const object = {};
        while (bytes[at] !== 0xff) {
          const key = value();
          Object.defineProperty(object, key, { value: value(), enumerable: true, writable: true, configurable: true });
        }
        at++;
        return object;
      }
      case 0x9f: {
        const array = [];
        while (bytes[at] !== 0xff) array.push(value());
        at++;
        return array;
      }
      case 0xf4: return false;
      case 0xf5: return true;
      case 0xf6: return null;
      case 0xfb:
        at += 8;
        return bytes.readDoubleBE(at - 8);
      default: {
        const major = first >> 5;
        const n = argument(first & 0x1f);
        if (major === 0) return n;
        if (major === 1) return -1 - n;
        if (major === 2 || major === 3) {
          at += n;
          return bytes.subarray(at - n, at).toString(major === 3 ? 'utf8' : 'utf16le');
        }
        throw new Error(`unexpected CBOR byte ${first.toString(16)}`);
      }
    }
  };
  return value();
}
