// The supervisor dialog and the acknowledgement in Chromium, over the program's real
// command table: each case starts its own test host (a fresh database) and the page
// reaches it through `window.__hostInvocar`.
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ateIgual, espera } from '../espera.mjs'
import { comHost, focado, fotos } from '../hostDeTeste.mjs'

const modal = (pagina) => pagina.getByTestId('modal-liberacao')

export const casos = {
  async 'password: Enter moves on, a refusal keeps the login and empties the password, then the release'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?operador=demo@zelvor.dev&senha=demo1234')
      await pagina.getByTestId('pedir-desconto').click()
      await modal(pagina).waitFor()
      await ateIgual(() => focado(pagina), 'liberacao-usuario')
      verdade(await pagina.getByTestId('liberacao-liberar').isDisabled())
      verdade(await pagina.getByText('Desconto de 12,50% acima da sua autonomia').isVisible())
      await pagina.keyboard.type('supervisor@zelvor.dev')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'liberacao-senha')
      await pagina.keyboard.type('errada')
      await pagina.keyboard.press('Enter')
      await pagina.getByText('Senha inválida.').waitFor()
      mesmo(await pagina.getByTestId('liberacao-senha').inputValue(), '')
      mesmo(await pagina.getByTestId('liberacao-usuario').inputValue(), 'supervisor@zelvor.dev')
      mesmo(await pagina.getByTestId('liberacao-senha').getAttribute('aria-invalid'), 'true')
      await fotos(pagina, 'liberacao-senha')
      await pagina.getByTestId('liberacao-senha').fill('super1234')
      await pagina.keyboard.press('Enter')
      await modal(pagina).waitFor({ state: 'detached' })
      const [r] = await eventos()
      igual([r.tipo, r.meio, r.autorizadorId, r.autorizador, r.requerenteId], ['desconto', 'senha', 7, 'Sônia', 1])
      // the next request starts clean
      await pagina.getByTestId('pedir-desconto').click()
      await modal(pagina).waitFor()
      mesmo(await pagina.getByTestId('liberacao-usuario').inputValue(), '')
      verdade(!(await pagina.getByText('Senha inválida.').isVisible()))
    })
  },

  async 'card: F2 switches and is remembered after a reload; a supervisor without the permission is refused'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?operador=demo@zelvor.dev&senha=demo1234')
      await pagina.getByTestId('pedir-desconto').click()
      await modal(pagina).waitFor()
      await pagina.keyboard.press('F2')
      await pagina.waitForFunction(() => document.activeElement?.getAttribute('data-testid') === 'liberacao-cartao')
      mesmo(await pagina.evaluate(() => localStorage.getItem('zelvor.liberacao.modo')), 'cartao')
      mesmo(await pagina.getByTestId('liberacao-cartao').getAttribute('type'), 'password')
      await pagina.keyboard.type('GER-0008')
      await pagina.keyboard.press('Enter')
      await pagina.getByText('Gil não tem permissão para liberar isto.').waitFor()
      mesmo(await pagina.getByTestId('liberacao-cartao').inputValue(), '')
      await fotos(pagina, 'liberacao-cartao')
      await pagina.keyboard.type('SUP-0007')
      await pagina.keyboard.press('Enter')
      await modal(pagina).waitFor({ state: 'detached' })
      await ateIgual(async () => (await eventos()).map((r) => r?.meio), ['cartao'])

      await abrir('?operador=demo@zelvor.dev&senha=demo1234')
      await pagina.getByTestId('pedir-desconto').click()
      await pagina.getByTestId('liberacao-cartao').waitFor()
      await pagina.getByTestId('modo-senha').click()
      await pagina.waitForFunction(() => document.activeElement?.getAttribute('data-testid') === 'liberacao-usuario')
      mesmo(await pagina.evaluate(() => localStorage.getItem('zelvor.liberacao.modo')), 'senha')
    })
  },

  async 'Esc answers null; a second request while one is open answers null at once'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?operador=demo@zelvor.dev&senha=demo1234')
      await pagina.getByTestId('pedir-dois').click()
      await modal(pagina).waitFor()
      await pagina.waitForFunction(() => window.__eventos.length === 1)
      await ateIgual(eventos, [null])
      verdade(await modal(pagina).isVisible())
      await pagina.keyboard.press('Escape')
      await modal(pagina).waitFor({ state: 'detached' })
      await ateIgual(eventos, [null, null])
      // the cancel button too
      await pagina.getByTestId('pedir-desconto').click()
      await pagina.getByTestId('liberacao-cancelar').click()
      await modal(pagina).waitFor({ state: 'detached' })
      await ateIgual(eventos, [null, null, null])
    })
  },

  async 'root: stock and blocked credit ask for the acknowledgement; no refuses, yes records it'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?operador=raiz@zelvor.dev&senha=raiz1234')
      await pagina.getByTestId('pedir-saldo').click()
      const d = pagina.getByRole('alertdialog')
      await d.waitFor()
      verdade(await d.getByText('Sem estoque suficiente').isVisible())
      verdade(await d.getByText('estoque insuficiente').isVisible())
      await fotos(pagina, 'liberacao-ciencia-saldo')
      await pagina.keyboard.press('n')
      await d.waitFor({ state: 'detached' })
      await pagina.getByTestId('pedir-bloqueado').click()
      await d.waitFor()
      verdade(await d.getByText('2 títulos · há 40 dias').isVisible())
      await fotos(pagina, 'liberacao-ciencia-crediario')
      await d.getByRole('button', { name: /Sim, liberar/ }).click()
      await d.waitFor({ state: 'detached' })
      const [recusa, r] = await eventos()
      mesmo(recusa, null)
      igual([r.meio, r.autorizador, r.flag], ['ciencia', 'Raiz', 'crediario_bloqueado'])
      verdade(r.detalhe.endsWith(' — liberado por Raiz, ciente do bloqueio'))
      // no dialog for a kind root releases without acknowledgement
      await pagina.getByTestId('pedir-desconto').click()
      await pagina.waitForFunction(() => window.__eventos.length === 3)
      mesmo((await eventos())[2].meio, 'automatica')
    })
  },

  async 'support lock: a wrong password says so until typing, the right one unlocks until the panel closes'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?cena=suporte')
      await pagina.getByTestId('portao-suporte').waitFor()
      verdade(await pagina.getByText('Console SQL — Suporte').isVisible())
      verdade(await pagina.getByText('Acesso restrito. Informe a senha de suporte.').isVisible())
      await ateIgual(() => focado(pagina), 'senha-suporte')
      await pagina.keyboard.type('errada')
      await pagina.keyboard.press('Enter')
      await pagina.getByText('Senha incorreta.').waitFor()
      mesmo(await pagina.getByTestId('senha-suporte').getAttribute('aria-invalid'), 'true')
      await fotos(pagina, 'liberacao-suporte')
      await pagina.keyboard.press('Backspace')
      verdade(!(await pagina.getByText('Senha incorreta.').isVisible()))
      await pagina.getByTestId('senha-suporte').fill('suporte-desenvolvimento')
      await pagina.getByTestId('entrar-suporte').click()
      await pagina.getByTestId('editor-sql').waitFor()
      await pagina.waitForFunction(() => window.__eventos.includes('editor'))
      // closing the panel forgets the unlock
      await pagina.getByTestId('alternar-console').click()
      await pagina.getByTestId('alternar-console').click()
      await pagina.getByTestId('portao-suporte').waitFor()
      mesmo(await pagina.getByTestId('editor-sql').count(), 0)
    })
  },
}
