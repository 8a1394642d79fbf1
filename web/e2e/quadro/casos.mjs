// The frame and the home screen: tiles on their keys, the leave guard, Esc inside a
// dialog, the bell, and screenshots of the home.
import { strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, espera } from '../espera.mjs'
import { comHost } from '../hostDeTeste.mjs'

const caminho = (pagina) => pagina.evaluate(() => window.__caminho?.())
const emCasa = async (pagina) => {
  await ate(async () => (await caminho(pagina)) === '/')
  await pagina.getByTestId('cartoes').waitFor()
}

export const casos = {
  async 'home keys open their tiles; Esc goes back to the home'({ pagina, abrir }) {
    await abrir()
    await emCasa(pagina)
    for (const [tecla, destino] of [['F2', '/devolucao'], ['F5', '/consultar-preco'], ['F9', '/pessoas']]) {
      await pagina.keyboard.press(tecla)
      await ate(async () => (await caminho(pagina)) === destino)
      await pagina.keyboard.press('Escape')
      await emCasa(pagina)
    }
    // F3 opens the consignment drop-down; Enter on its first item opens the list
    await pagina.keyboard.press('F3')
    await pagina.getByRole('menuitem', { name: 'Condicionais' }).waitFor()
    await pagina.getByRole('menuitem', { name: 'Clientes da condicional' }).click()
    await ate(async () => (await caminho(pagina)) === '/condicional/clientes')
  },

  async 'F1 on a terminal without a known layout says so and stays home; F-keys under a menu do nothing'({ pagina, abrir }) {
    await abrir()
    await emCasa(pagina)
    await pagina.keyboard.press('F1')
    await pagina.getByText('Rotina em desenvolvimento').waitFor()
    await pagina.getByText('O layout configurado para este terminal ainda não está disponível no PDV.').waitFor()
    mesmo(await caminho(pagina), '/')
    // from the keyboard: the toast just shown lies over the menu's button until it goes
    await pagina.getByTestId('menu-usuario').focus()
    await pagina.keyboard.press('Enter')
    await pagina.getByRole('menuitem', { name: 'Perfil' }).waitFor()
    await pagina.keyboard.press('F2')
    await espera(300)
    mesmo(await caminho(pagina), '/')
  },

  async 'Esc in a dialog closes only the dialog; the next Esc asks before leaving unfinished work'({ pagina, abrir }) {
    await abrir('?em=/trabalho&alterado=1')
    await pagina.getByTestId('tela-trabalho').waitFor()
    await pagina.getByTestId('abrir-dialogo').click()
    await pagina.getByTestId('dialogo-trabalho').waitFor()
    await pagina.keyboard.press('Escape')
    await pagina.getByTestId('dialogo-trabalho').waitFor({ state: 'detached' })
    await espera(200)
    mesmo(await caminho(pagina), '/trabalho')
    mesmo(await pagina.getByRole('alertdialog').count(), 0)
    await pagina.keyboard.press('Escape')
    const pergunta = pagina.getByRole('alertdialog')
    await pergunta.getByText('Sair sem concluir?').waitFor()
    await pergunta.getByText('O que você fez nesta tela ainda não foi concluído e será perdido. Deseja sair mesmo?').waitFor()
    await pagina.keyboard.press('n')
    await pergunta.waitFor({ state: 'detached' })
    mesmo(await caminho(pagina), '/trabalho')
    await pagina.getByTestId('voltar').click()
    await pagina.getByRole('alertdialog').waitFor()
    await pagina.keyboard.press('s')
    await emCasa(pagina)
  },

  async 'without a session every frame sends to the login screen'({ pagina, abrir }) {
    await abrir('?semSessao=1&em=/devolucao')
    await pagina.getByTestId('tela-login').waitFor()
    mesmo(await caminho(pagina), '/login')
  },

  async 'the bell shows 99+ for 150 unread and opens the notifications, keeping Back to the home'({ pagina, abrir, eventos }) {
    await abrir('?naoLidas=150')
    await emCasa(pagina)
    mesmo(await pagina.getByTestId('contagem-sino').textContent(), '99+')
    verdade((await eventos()).includes('garantirCarga'))
    await pagina.getByText('150 novas').first().waitFor()
    await pagina.getByText('Venda cancelada #1234').waitFor()
    await pagina.getByTestId('sino').click()
    await ate(async () => (await caminho(pagina)) === '/notificacoes')
    await pagina.keyboard.press('Escape')
    await emCasa(pagina)
  },

  async 'user menu: logout asks first and goes to the login screen'({ pagina, abrir }) {
    await abrir()
    await emCasa(pagina)
    mesmo((await pagina.getByTestId('menu-usuario').textContent()).includes('Caixa Demo'), true)
    await pagina.getByTestId('menu-usuario').click()
    await pagina.getByTestId('menu-logout').click()
    const pergunta = pagina.getByRole('alertdialog')
    await pergunta.getByText('Sair da conta?').waitFor()
    await pagina.keyboard.press('s')
    await ate(async () => (await caminho(pagina)) === '/login')
    mesmo(await pagina.evaluate(() => localStorage.getItem('zelvor.auth')), null)
  },

  async "a register opened offline shows Sinc. pendente; its opening and the notices are in the company's time zone"({ pagina, abrir }) {
    // 00:30 on the 15th in São Paulo (the page's zone) is 23:30 on the 14th in Manaus
    const instante = '2026-12-15T03:30:00.000Z'
    await comHost(pagina, async () => {
      await abrir(`?comHost=1&naoLidas=1&fuso=America/Manaus&abertura=${instante}&avisoEm=${instante}`)
      await pagina.waitForFunction(() => window.__pronto || !!document.querySelector('main[data-erro]'))
      mesmo(await pagina.evaluate(() => document.querySelector('main[data-erro]')?.textContent ?? null), null)
      await emCasa(pagina)
      const caixa = pagina.getByTestId('sessao-caixa')
      await caixa.getByText('Sinc. pendente').waitFor()
      mesmo(await caixa.textContent(), '14/12/2026 23:30Sinc. pendente')
      await pagina.getByText('Venda cancelada #1234').waitFor()
      verdade((await pagina.getByText('14/12/2026 23:30').count()) === 2, 'the notice and the register at 23:30 in Manaus')
      mesmo(await pagina.getByText('15/12/2026 00:30').count(), 0)
    })
  },

  async 'user menu from the keyboard: Tab reaches it and Enter opens it; Alt+U opens it anywhere but under a dialog; arrows and Enter choose'({ pagina, abrir }) {
    await abrir()
    await emCasa(pagina)
    const noMenu = () => pagina.evaluate(() => document.activeElement?.getAttribute('role') === 'menuitem' && document.activeElement.textContent.trim())
    const gatilho = pagina.getByTestId('menu-usuario')
    await pagina.keyboard.press('Tab')
    await ate(() => gatilho.evaluate((b) => b === document.activeElement))
    await pagina.keyboard.press('Enter')
    await ate(async () => (await noMenu()) === 'Perfil')
    // each key once the one before has moved the focus: a menu just opened is still
    // gathering its items
    const andar = async (tecla, item) => {
      await pagina.keyboard.press(tecla)
      await ate(async () => (await noMenu()) === item)
    }
    await andar('End', 'Sair')
    await andar('ArrowUp', 'Logout')
    await pagina.keyboard.press('Enter')
    await pagina.getByRole('alertdialog').getByText('Sair da conta?').waitFor()
    await pagina.keyboard.press('n')
    await pagina.getByRole('alertdialog').waitFor({ state: 'detached' })
    mesmo(await caminho(pagina), '/')
    // on another screen, wherever the focus is
    await pagina.keyboard.press('F2')
    await ate(async () => (await caminho(pagina)) === '/devolucao')
    await pagina.keyboard.press('Alt+U')
    await ate(async () => (await noMenu()) === 'Perfil')
    for (const item of ['Minhas Vendas', 'Agenda', 'Expediente', 'Fila de Interesse', 'Notificações']) await andar('ArrowDown', item)
    await pagina.keyboard.press('Enter')
    await ate(async () => (await caminho(pagina)) === '/notificacoes')
    // a dialog above the screen keeps the key
    await abrir('?em=/trabalho')
    await pagina.getByTestId('abrir-dialogo').click()
    await pagina.getByTestId('dialogo-trabalho').waitFor()
    await pagina.keyboard.press('Alt+U')
    await espera(300)
    mesmo(await pagina.getByRole('menu').count(), 0)
  },

  async 'at 1280x800 the toasts cover neither the header, the home sync box and its badge, nor the login product name'({ pagina, abrir }) {
    await pagina.setViewportSize({ width: 1280, height: 800 })
    const caixas = (seletor) => pagina.locator(seletor).evaluateAll((es) => es.map((e) => e.getBoundingClientRect().toJSON()))
    const cruzam = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom
    const mostrar = () =>
      pagina.evaluate(() => {
        window.__toast.error('Não foi possível registrar o terminal: o servidor recusou a conexão (tempo esgotado).')
        window.__toast.warning('Sem impressora configurada.')
        window.__toast.info('Sincronizando os dados do terminal.')
      })
    const conferir = async (alvos) => {
      await mostrar()
      await ate(async () => (await caixas('[data-sonner-toast]')).length === 3)
      await espera(600) // the toasts slide in
      const avisos = await caixas('[data-sonner-toast]')
      for (const [nome, seletor] of alvos) {
        const deles = await caixas(seletor)
        verdade(deles.length > 0, nome)
        for (const a of avisos) for (const b of deles) verdade(!cruzam(a, b), `${nome} ${JSON.stringify(b)} under a toast ${JSON.stringify(a)}`)
      }
    }
    await abrir('?naoLidas=3')
    await emCasa(pagina)
    await conferir([
      ['header', '[data-testid=cabecalho]'],
      ['Off-line badge', '[data-testid=selo-online]'],
      ['sync box', 'section:has([data-testid=selo-online])'],
      ['version', '[data-testid=versao]'],
    ])
    await abrir('?semSessao&em=/entrada')
    await ate(async () => (await caminho(pagina)) === '/entrada')
    await conferir([
      ['product name', 'main [role=img]'],
      ['version', '[data-testid=versao]'],
    ])
  },

  async 'the home at 1280x800 and 1920x1080: every tile and box inside the window, none over another, no text cut without its hint'({ pagina, abrir }) {
    for (const [w, h] of [[1280, 800], [1920, 1080]]) {
      await pagina.setViewportSize({ width: w, height: h })
      await abrir('?naoLidas=3&assuntoLongo=1')
      await emCasa(pagina)
      await pagina.getByText('Venda cancelada #1234').waitFor()
      await espera(400)
      await pagina.screenshot({ path: `/tmp/inicio-${w}x${h}.png` })
      const defeitos = await pagina.evaluate(() => {
        const saida = []
        const largura = document.documentElement.clientWidth
        if (document.scrollingElement.scrollWidth > largura) saida.push(`a página rola na horizontal (${document.scrollingElement.scrollWidth} > ${largura})`)
        const nome = (e) => e.dataset.modulo || e.dataset.testid || e.querySelector('h3')?.textContent || e.tagName
        const blocos = [...document.querySelectorAll('[data-testid=cartoes] [data-modulo], aside > section, header, footer')]
        const caixas = blocos.map((e) => [nome(e), e.getBoundingClientRect()])
        for (const [n, r] of caixas) if (r.width === 0 || r.left < 0 || r.right > largura + 0.5) saida.push(`${n} fora da janela (${Math.round(r.left)}..${Math.round(r.right)})`)
        for (let i = 0; i < caixas.length; i++)
          for (let j = i + 1; j < caixas.length; j++) {
            const [a, ra] = caixas[i]
            const [b, rb] = caixas[j]
            if (ra.left < rb.right - 0.5 && rb.left < ra.right - 0.5 && ra.top < rb.bottom - 0.5 && rb.top < ra.bottom - 0.5) saida.push(`${a} sobre ${b}`)
          }
        // a text wider than its box is cut: only an ellipsis that carries the whole text as its hint may be;
        // a badge placed on its button's corner (the bell's count) is meant to stand out of it
        for (const e of document.querySelectorAll('header *, main *, aside *, footer *')) {
          if (!e.textContent.trim() || e.clientWidth === 0) continue
          const estilo = getComputedStyle(e)
          const cortado = e.scrollWidth > e.clientWidth + 1 && estilo.overflowX !== 'visible'
          const vaza = e.scrollWidth > e.clientWidth + 1 && estilo.overflowX === 'visible' && [...e.children].some((f) => !['absolute', 'fixed'].includes(getComputedStyle(f).position) && f.getBoundingClientRect().right > e.getBoundingClientRect().right + 1)
          if (vaza) saida.push(`texto vaza de ${e.tagName.toLowerCase()}: ${e.textContent.trim().slice(0, 40)}`)
          if (cortado && !(estilo.textOverflow === 'ellipsis' && e.title)) saida.push(`texto cortado sem dica: ${e.textContent.trim().slice(0, 40)}`)
        }
        return saida
      })
      mesmo(defeitos.join('\n'), '', `${w}x${h}`)
    }
  },
}
