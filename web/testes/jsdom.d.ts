// The little of jsdom's API the test DOM uses (the package ships no types).
declare module 'jsdom' {
  export class JSDOM {
    constructor(html?: string, opcoes?: { url?: string; pretendToBeVisual?: boolean })
    readonly window: Window & typeof globalThis & { close(): void }
  }
}
