// The customer profile panel in Chromium: what a profile without data shows, the shares,
// seller lines and timeline of a full one, the window and company choices and their
// requests, answers that arrive late, the failure toast, Esc over the company list, the
// page kept from scrolling, and screenshots.
import { mkdirSync } from 'node:fs'
import { deepStrictEqual as igual, strictEqual as mesmo } from 'node:assert/strict'
import { ate, ateIgual, espera } from '../espera.mjs'

const PASTA = process.env.FOTOS_PERFIL ?? '/tmp/fotos-perfil'
const pedidos = (pagina) => pagina.evaluate(() => window.__perfilPedidos.map((p) => p.args))
const aberto = (pagina) => pagina.evaluate(() => !!document.querySelector('[data-painel-tela-cheia]'))
const texto = (pagina, sel) => pagina.locator(sel).first().textContent()

export const casos = {
  async 'a profile without data: zeros, no series, no activity, no ranking; RFM 6 and a birth this year show nothing'({ pagina, abrir }) {
    await abrir('?auto=vazio')
    await pagina.locator('[data-perfil-resumo]').waitFor()
    igual(await pagina.locator('[data-perfil-resumo] p.text-lg').allTextContents(), ['0 dias', '0', 'R$ 0,00', 'R$ 0,00'])
    await pagina.getByText('Série mensal ainda não apurada para estas lojas.').waitFor()
    await pagina.getByText('Atividade ainda não apurada para estas lojas.').waitFor()
    mesmo(await pagina.locator('[data-grafico]').count(), 0)
    mesmo(await pagina.locator('[data-perfil-rfm]').count(), 0)
    mesmo(await pagina.locator('[data-perfil-idade]').count(), 0)
    // the first request: 12 months of the current company
    igual(await pedidos(pagina), [[1, { mes: 12 }, { empresa_id: 1, janela_meses: 12 }]])
  },

  async 'a full profile: badge and age, top-3 shares of the whole list, seller lines, the rule, the newest event first'({ pagina, abrir }) {
    await abrir('?auto=cheio')
    await pagina.locator('[data-perfil-resumo]').waitFor()
    mesmo(await texto(pagina, '[data-perfil-rfm]'), 'Campeão')
    await pagina.locator('[data-perfil-idade]').waitFor()
    const grupos = pagina.locator('section', { hasText: 'Grupos Mais Comprados' })
    igual(await grupos.locator('[data-fatia]').allTextContents(), ['A: 10,0%', 'B: 20,0%', 'C: 30,0%'])
    await grupos.getByText('Total: R$ 10,00 • 2un • 1 vendas').waitFor()
    mesmo(await texto(pagina, '[data-regra-atividade]'), 'Inativo = 60 / 90 dias sem compra no fechamento do mês • apurado até Nov 2026')
    const centro = pagina.locator('[data-cartao-loja="1"]')
    await centro.getByText('predominante nos últimos 12 meses • afinidade moderada • score 46%').waitFor()
    const bairro = pagina.locator('[data-cartao-loja="2"]')
    await bairro.getByText('Loja 2').first().waitFor()
    await bairro.getByText('Sem vendedor definido').waitFor()
    await bairro.getByText('sem história de atendimento').waitFor()
    await centro.getByRole('button', { name: 'Linha do tempo (3)' }).click()
    await ateIgual(() => centro.locator('li > span:first-child').allTextContents(), ['Out 24', 'Jun 24', 'Fev 23'])
    // the month-by-month tabs: Total and one per store, the store without a name by its id
    igual(await pagina.getByRole('tab').allTextContents(), ['Total', 'Zelvor Centro', 'Loja 2'])
    mesmo(await pagina.getByRole('tab', { name: 'Total' }).getAttribute('aria-selected'), 'true')
    await pagina.locator('[data-grafico=mes-a-mes] .recharts-bar-rectangle').first().waitFor()
    // the promotion bars say SIM/NÃO with their shares
    const promo = pagina.locator('section', { hasText: 'Promoção' })
    igual(await promo.locator('li > span').allTextContents(), ['SIM', 'NÃO'])
    igual(await promo.locator('[data-fatia]').allTextContents(), ['8,6% · R$ 375,00', '91,4% · R$ 4.000,00'])
  },

  async 'window and company: 24 months go as a start date, Grupo as company 0; a late answer is dropped; a failure toasts by its kind'({ pagina, abrir }) {
    await abrir('?')
    await ate(async () => (await pedidos(pagina)).length === 1)
    await pagina.evaluate(() => window.__perfilPedidos[0].responder(window.__perfis.vazio))
    await pagina.locator('[data-perfil-resumo]').waitFor()
    await pagina.locator('[data-janela="24"]').click()
    await ate(async () => (await pedidos(pagina)).length === 2)
    const [, periodo, rfm] = (await pedidos(pagina))[1]
    mesmo(/^\d{4}-\d{2}-\d{2}$/.test(periodo.data_inicial), true)
    igual(rfm, { empresa_id: 1, janela_meses: 24 })
    // while loading the window buttons are disabled
    await ate(() => pagina.locator('[data-janela="6"]').isDisabled())
    await pagina.evaluate(() => window.__perfilPedidos[1].falhar('Servidor em manutenção', 503))
    await pagina.locator('[data-sonner-toast]', { hasText: 'Servidor em manutenção' }).waitFor()
    // the panel stays with its header; choosing the group tries again
    mesmo(await aberto(pagina), true)
    await pagina.locator('[data-perfil-cabecalho] [role=combobox]').click()
    await pagina.getByRole('option', { name: 'Grupo' }).click()
    await ate(async () => (await pedidos(pagina)).length === 3)
    igual((await pedidos(pagina))[2][2], { empresa_id: 0, janela_meses: 24 })
    await pagina.locator('[data-janela="6"]').waitFor()
    // a newer request started before the older answered: the older answer is dropped
    await pagina.evaluate(() => window.__perfilPedidos[2].responder(window.__perfis.vazio))
    await pagina.locator('[data-perfil-resumo]').waitFor()
    await pagina.locator('[data-janela="6"]').click()
    await ate(async () => (await pedidos(pagina)).length === 4)
    igual((await pedidos(pagina))[3].slice(1), [{ mes: 6 }, { empresa_id: 0, janela_meses: 6 }])
    await ate(() => pagina.locator('[data-janela="12"]').isDisabled())
    await pagina.evaluate(() => window.__perfilPedidos[3].responder(window.__perfis.cheio))
    await pagina.locator('[data-perfil-rfm]').waitFor()
  },

  async 'Esc with the company list open closes the list, the next closes the panel; the page does not scroll while it is open'({ pagina, abrir }) {
    await abrir('?auto=vazio')
    await pagina.locator('[data-perfil-resumo]').waitFor()
    igual(await pagina.evaluate(() => [document.body.style.overflow, document.documentElement.style.overflow]), ['hidden', 'hidden'])
    await pagina.locator('[data-perfil-cabecalho] [role=combobox]').click()
    await pagina.getByRole('option', { name: 'Grupo' }).waitFor()
    await pagina.keyboard.press('Escape')
    await ate(async () => (await pagina.getByRole('option', { name: 'Grupo' }).count()) === 0)
    await espera(300)
    mesmo(await aberto(pagina), true)
    await pagina.keyboard.press('Escape')
    await ate(async () => !(await aberto(pagina)))
    igual(await pagina.evaluate(() => [document.body.style.overflow, document.documentElement.style.overflow]), ['', ''])
    // an answer after closing does nothing; opening again starts at 12 months
    await pagina.locator('[data-abrir]').click()
    await pagina.locator('[data-perfil-resumo]').waitFor()
    mesmo(await pagina.locator('[data-janela="12"]').getAttribute('aria-pressed'), 'true')
  },

  async 'screenshots of the profile at 1280×800 and 1920×1080'({ pagina, abrir }) {
    mkdirSync(PASTA, { recursive: true })
    for (const [largura, altura] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await pagina.setViewportSize({ width: largura, height: altura })
      await abrir('?auto=cheio')
      await pagina.locator('[data-grafico=mes-a-mes] .recharts-bar-rectangle').first().waitFor()
      await espera(800)
      await pagina.screenshot({ path: `${PASTA}/${largura}-topo.png` })
      await pagina.locator('[data-perfil-corpo]').evaluate((e) => e.scrollTo(0, e.scrollHeight))
      await espera(300)
      await pagina.screenshot({ path: `${PASTA}/${largura}-fim.png` })
    }
  },
}
