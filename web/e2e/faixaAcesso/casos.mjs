// The access strip: every phase's text fits the login form's width in the three
// languages, the hidden strip keeps its height, and screenshots at both sizes.
import { deepStrictEqual as igual, ok as verdade } from 'node:assert/strict'

export const casos = {
  async 'textos cabem na largura do formulário e a faixa oculta guarda a altura'({ pagina, abrir }) {
    for (const idioma of ['pt-BR', 'es', 'en']) {
      await abrir(`?idioma=${idioma}`)
      const faixas = await pagina.$$eval('[data-testid="faixa-acesso"]', (els) =>
        els.map((el) => {
          const texto = el.querySelector('span')
          return {
            fase: el.getAttribute('data-fase'),
            altura: el.getBoundingClientRect().height,
            cortado: texto ? texto.scrollWidth > texto.clientWidth : false,
            texto: el.textContent,
          }
        }),
      )
      igual(
        faixas.map((f) => f.fase),
        ['preparando', 'consultando', 'executou', 'semNovidade', 'semConexao', null],
      )
      for (const f of faixas) {
        verdade(!f.cortado, `${idioma}: texto cortado em ${f.fase}: ${f.texto}`)
        igual(f.altura, 32)
      }
      verdade(faixas[2].texto.includes('1284'), faixas[2].texto)
    }
  },

  async 'capturas em 1280x800 e 1920x1080'({ pagina, abrir }) {
    for (const [w, h] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await pagina.setViewportSize({ width: w, height: h })
      for (const idioma of ['pt-BR', 'es']) {
        await abrir(`?idioma=${idioma}`)
        await pagina.screenshot({ path: `/tmp/faixa-acesso-${idioma}-${w}x${h}.png` })
      }
    }
  },
}
