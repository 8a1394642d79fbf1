// Build step: the page's entry fetches the sign-in screen's script and the pt-BR texts
// (always loaded, as the fallback) only after it has run; listed in index.html as
// module preloads, the web view fetches and parses them beside the entry instead.
import type { Plugin } from 'vite'

/** The modules `index.html` should preload: the chunks whose source path ends in one of `fontes` and their static imports, less what the entry already has. */
export function modulosAPrecarregar(
  pacote: Record<string, { type: string; fileName: string; facadeModuleId?: string | null; name?: string; imports?: string[]; isEntry?: boolean }>,
  fontes: string[],
): string[] {
  const pedacos = Object.values(pacote).filter((p) => p.type === 'chunk')
  const porArquivo = new Map(pedacos.map((p) => [p.fileName, p]))
  const daEntrada = new Set<string>()
  const juntar = (nome: string, em: Set<string>) => {
    if (em.has(nome)) return
    em.add(nome)
    for (const i of porArquivo.get(nome)?.imports ?? []) juntar(i, em)
  }
  for (const p of pedacos) if (p.isEntry) juntar(p.fileName, daEntrada)
  const pedidos = new Set<string>()
  for (const p of pedacos) {
    const id = (p.facadeModuleId ?? '').replaceAll('\\', '/')
    if (fontes.some((f) => id.endsWith(f))) juntar(p.fileName, pedidos)
  }
  return [...pedidos].filter((n) => !daEntrada.has(n))
}

export function precargaDoLogin(fontes: string[]): Plugin {
  return {
    name: 'precarga-do-login',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, ctx) {
        if (!ctx.bundle) return
        return modulosAPrecarregar(ctx.bundle as Parameters<typeof modulosAPrecarregar>[0], fontes).map((arquivo) => ({
          tag: 'link',
          attrs: { rel: 'modulepreload', crossorigin: true, href: '/' + arquivo },
          injectTo: 'head' as const,
        }))
      },
    },
  }
}
