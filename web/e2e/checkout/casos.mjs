// The checkout screen in Chromium over the program's real command table, driven by keys
// alone: the screen's keys reach the scanner line and the action table, and an open
// dialog holds them back.
import { deepStrictEqual as igual, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual, espera } from '../espera.mjs'
import { comHost, fotos } from '../hostDeTeste.mjs'

async function abrirTela(pagina, abrir, consulta) {
  await abrir(consulta)
  try {
    await ate(() => pagina.evaluate(() => window.__pronto), 90000)
  } catch {
    throw new Error('a página não ficou pronta: ' + JSON.stringify(await pagina.evaluate(() => window.__eventos)))
  }
  await ateIgual(() => abas(pagina).then((a) => a.length), 1)
}

/** The tabs in order, with the selected one marked. */
const abas = (pagina) =>
  pagina.evaluate(() => [...document.querySelectorAll('[role=tab]')].map((t) => (t.getAttribute('aria-selected') === 'true' ? '*' : '') + t.getAttribute('data-testid')))
const linhas = (pagina) => pagina.evaluate(() => [...document.querySelectorAll('[data-testid=linha-item]')].map((l) => l.innerText.replace(/\s+/g, ' ').trim()))
const painelAberto = (pagina) => pagina.locator('[data-testid=painel-fechamento]').count()

const abaAtiva = (pagina) => pagina.locator('[data-testid^=aba-][aria-selected=true]').innerText()

/** A customer searched in the person field of `dialogo` and taken from its matches by the keys. */
async function escolherCliente(pagina, dialogo, busca, id) {
  await ate(() => dialogo.locator('[data-busca-cliente]').evaluate((e) => e === document.activeElement))
  await pagina.keyboard.type(busca)
  await pagina.keyboard.press('Enter')
  await dialogo.locator(`[data-resultado-cliente="${id}"]`).waitFor()
  await pagina.keyboard.press('ArrowDown')
  await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-resultado-cliente')), id)
  await pagina.keyboard.press('Enter')
}

/** A code typed outside any field, as a scanner does, and Enter; waits for its line. */
async function bipar(pagina, codigo, descricao) {
  await pagina.keyboard.type(codigo)
  await pagina.keyboard.press('Enter')
  await ate(async () => (await linhas(pagina)).some((l) => l.includes(descricao)))
}

export const casos = {
  async 'F6 under an open dialog does nothing; once the dialog is gone F6 opens the closing'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir)
      await bipar(pagina, '2000000000300', 'Sabonete')
      await pagina.keyboard.press('F2')
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-testid')), 'campo-sequencia')
      await pagina.keyboard.press('F6')
      // The dialog takes the next key: once it shows, the F6 before it has been handled.
      await pagina.keyboard.type('1')
      await ateIgual(() => pagina.inputValue('[data-testid=campo-sequencia]'), '1')
      igual(await painelAberto(pagina), 0)
      await pagina.keyboard.press('Escape')
      await ate(async () => (await pagina.locator('[data-testid=dialogo-sequencia]').count()) === 0)
      igual(await linhas(pagina).then((l) => l.length), 1)
      await pagina.keyboard.press('F6')
      await ate(async () => (await painelAberto(pagina)) === 1)
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-item-menu')), 'dinheiro')
    })
  },

  async 'Ctrl+Tab walks three tabs in order and comes back to the first'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir)
      await bipar(pagina, '2000000000300', 'Sabonete')
      for (const [codigo, descricao, n] of [
        ['2000000000301', 'Toalha', 2],
        ['2000000000302', 'Vela', 3],
      ]) {
        await pagina.keyboard.press('F5')
        await ate(async () => {
          const a = await abas(pagina)
          return a.length === n && a[n - 1].startsWith('*')
        })
        await ateIgual(() => linhas(pagina), [])
        await bipar(pagina, codigo, descricao)
      }
      const nomes = (await abas(pagina)).map((a) => a.replace('*', ''))
      for (const [i, descricao] of [
        [0, 'Sabonete'],
        [1, 'Toalha'],
        [2, 'Vela'],
        [0, 'Sabonete'],
      ]) {
        await pagina.keyboard.press('Control+Tab')
        await ateIgual(() => abas(pagina), nomes.map((n, j) => (j === i ? '*' : '') + n))
        await ate(async () => {
          const l = await linhas(pagina)
          return l.length === 1 && l[0].includes(descricao)
        })
      }
    })
  },

  async 'a terminal that asks only for the customer starts the sale once the customer is chosen'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir, '?abertura=cliente')
      await pagina.keyboard.press('F5')
      const dialogo = pagina.locator('[data-testid=dialogo-nova-operacao]')
      await dialogo.waitFor()
      await ateIgual(() => dialogo.getByTestId('operacao-proximo').innerText(), 'Iniciar venda')
      await escolherCliente(pagina, dialogo, 'joao', '2')
      await ate(async () => (await dialogo.count()) === 0)
      await ate(async () => {
        const a = await abas(pagina)
        return a.length === 2 && a[1].startsWith('*')
      })
      await ate(async () => /JOAO/.test(await abaAtiva(pagina)))
      await bipar(pagina, '2000000000300', 'Sabonete')
    })
  },

  async '"CPF na nota?" on for the anonymous customer makes the sale an NFC-e and puts the focus in the field; the CPF typed there and Enter go on the note'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir, '')
      const ler = (q) => pagina.evaluate((q) => window.__ler(q), q)
      await pagina.getByTestId('cpf-switch').click()
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-testid')), 'cpf-campo')
      await ateIgual(() => ler('SELECT cpf, modelo_conversao_id FROM vendas'), [{ cpf: null, modelo_conversao_id: 2 }])
      await pagina.keyboard.type('52998224725')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => ler('SELECT cpf, modelo_conversao_id FROM vendas'), [{ cpf: '52998224725', modelo_conversao_id: 2 }])
      await ateIgual(() => pagina.getByTestId('cpf-switch').getAttribute('aria-checked'), 'true')
    })
  },

  async 'in a long sale each new row is scrolled into the list\'s view with the total still shown, and the group of rows far above it is not laid out'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await pagina.setViewportSize({ width: 1280, height: 800 })
      await abrirTela(pagina, abrir)
      // the rows go in groups of 32: past the first, across the next and into a third
      for (let n = 1; n <= 70; n++) {
        await pagina.keyboard.type('2000000000300')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => linhas(pagina).then((l) => l.length), n)
        if (n !== 33 && n !== 64 && n !== 70) continue
        const vista = await pagina.evaluate(() => {
          const rows = document.querySelectorAll('[data-testid=linha-item]')
          const ultima = rows[rows.length - 1].getBoundingClientRect()
          const lista = document.querySelector('[data-testid=tabela-itens]').parentElement.getBoundingClientRect()
          const total = document.querySelector('[data-testid=total-venda]').getBoundingClientRect()
          return {
            ultimaNaLista: ultima.top >= lista.top - 1 && ultima.bottom <= lista.bottom + 1,
            total: total.bottom <= innerHeight,
            contadas: document.querySelector('[role=table]').getAttribute('aria-rowcount'),
          }
        })
        igual(vista, { ultimaNaLista: true, total: true, contadas: String(n + 1) }, `line ${n}`)
      }
      // the first group, a screenful and more above the view, is skipped
      igual(await pagina.locator('[data-testid=linha-item]').first().evaluate((e) => e.checkVisibility({ contentVisibilityAuto: true })), false)
      // a skipped group drops its rows' one-line cuts while the rows in view keep theirs, and
      // the first group takes them back once it is scrolled into view
      const corte = (qual) => pagina.locator('[data-testid=linha-item]')[qual]().evaluate((e) => getComputedStyle(e.querySelector('.truncate')).overflow)
      await ateIgual(() => corte('first'), 'visible')
      igual(await corte('last'), 'hidden')
      await pagina.locator('[data-testid=linha-item]').first().evaluate((e) => e.scrollIntoView())
      await ateIgual(() => corte('first'), 'hidden')
      // every line is still in the document, laid out or not (the text a skipped row draws is empty)
      igual(await pagina.locator('[data-testid=linha-item]').evaluateAll((ls) => ls.filter((l) => l.textContent.includes('Sabonete')).length), 70)
    })
  },

  async 'a long customer name in the sale\'s bottom band takes one line at 1280x800; screenshots at 1280x800 and 1920x1080'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir, '?abertura=cliente')
      await pagina.keyboard.press('F5')
      const dialogo = pagina.locator('[data-testid=dialogo-nova-operacao]')
      await dialogo.waitFor()
      await escolherCliente(pagina, dialogo, 'importadora', '7')
      await ate(async () => (await dialogo.count()) === 0)
      await ate(async () => /IMPORTADORA/.test(await abaAtiva(pagina)))
      await bipar(pagina, '2000000000300', 'Sabonete')
      // the name has the card's width, not what the card's buttons leave of it: one line, not cut in a word
      const nome = pagina.locator('[data-nome-cliente]').first()
      await ateIgual(() => nome.evaluate((e) => [e.textContent, Math.round(e.getBoundingClientRect().height / parseFloat(getComputedStyle(e).lineHeight))]), ['IMPORTADORA DEL ESTE S.A.', 1])
      igual(await nome.getAttribute('data-cortado'), null)
      await fotos(pagina, 'venda-cliente-longo')
    })
  },

  async 'at 1280x800 a toast covers neither the scanner line nor the bottom band of the sale, nor the benefits above it, nor the closing\'s buttons'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await pagina.setViewportSize({ width: 1280, height: 800 })
      await abrirTela(pagina, abrir)
      // a customer outside the cashback programme and the club: the benefits strip holds two lines side by side
      await pagina.keyboard.press('F1')
      const troca = pagina.locator('[role=dialog]')
      await escolherCliente(pagina, troca, 'joao', '2')
      await ate(async () => (await troca.count()) === 0)
      await bipar(pagina, '7891234500014', 'Camiseta')
      await ate(async () => (await pagina.locator('[data-testid=faixa-beneficios] span').count()) === 2)
      const caixas = (seletor) => pagina.locator(seletor).evaluateAll((es) => es.map((e) => e.getBoundingClientRect().toJSON()))
      const cruzam = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom
      const conferir = async (alvos, foto) => {
        await pagina.evaluate(() => {
          window.__toast.success('Cliente cadastrado com sucesso!')
          window.__toast.error('Não foi possível consultar o limite do cliente: o servidor recusou a conexão (tempo esgotado).')
        })
        await ate(async () => (await caixas('[data-sonner-toast]')).length === 2)
        await espera(600) // the toasts slide in
        await pagina.screenshot({ path: `/tmp/${foto}-1280x800.png` })
        const avisos = await caixas('[data-sonner-toast]')
        for (const [nome, seletor] of alvos) {
          const deles = await caixas(seletor)
          verdade(deles.length > 0, nome)
          for (const a of avisos) for (const b of deles) verdade(!cruzam(a, b), `${nome} ${JSON.stringify(b)} under a toast ${JSON.stringify(a)}`)
        }
        await pagina.evaluate(() => window.__toast.dismiss())
        await ate(async () => (await caixas('[data-sonner-toast]')).length === 0)
      }
      await conferir(
        [
          ['scanner line', '[data-testid=linha-codigo]'],
          ['Canal and Tabela', '[data-testid=campos-cabecalho]'],
          ['bottom band', '[data-testid=faixa-da-venda]'],
          ['benefits', '[data-testid=faixa-beneficios] span'],
        ],
        'venda-avisos',
      )
      await pagina.keyboard.press('F6')
      await ate(async () => (await painelAberto(pagina)) === 1)
      await conferir([['closing buttons', '[data-testid=barra-fechamento]']], 'fechamento-avisos')
    })
  },

  async 'a name longer than the bottom band is one line cut with an ellipsis, whole in a tooltip on hover and on focus'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir)
      const longo = 'COMERCIAL ALVORADA DISTRIBUIDORA DE GENEROS ALIMENTICIOS E BEBIDAS LTDA'
      await pagina.evaluate((n) => window.__sql('UPDATE pessoas SET nome = $1 WHERE id = 3', [n]), longo)
      await pagina.keyboard.press('F1')
      const troca = pagina.locator('[role=dialog]')
      await escolherCliente(pagina, troca, 'alvorada', '3')
      await ate(async () => (await troca.count()) === 0)
      const nome = pagina.locator('[data-testid=linha-cliente] [data-nome-cliente]')
      await ateIgual(() => nome.evaluate((e) => [e.textContent, Math.round(e.getBoundingClientRect().height / parseFloat(getComputedStyle(e).lineHeight)), getComputedStyle(e).textOverflow]), [longo, 1, 'ellipsis'])
      await ateIgual(() => nome.getAttribute('data-cortado'), '')
      const dica = pagina.locator('[data-texto-inteiro]')
      igual(await dica.count(), 0)
      await nome.hover()
      await ateIgual(() => dica.first().innerText(), longo)
      // away from the name and from the way to the tooltip: it closes
      await pagina.mouse.move(640, 300, { steps: 4 })
      await pagina.mouse.move(600, 280, { steps: 2 })
      await ate(async () => (await dica.count()) === 0)
      await nome.focus()
      await ateIgual(() => dica.first().innerText(), longo)
      await fotos(pagina, 'venda-cliente-cortado')
    })
  },

  async 'the consumer, id 1, shows as "Consumidor" in the bottom band, and the seeded customer by her name'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir)
      const banda = pagina.getByTestId('linha-cliente')
      const troca = pagina.locator('[role=dialog]')
      await pagina.keyboard.press('F1')
      await escolherCliente(pagina, troca, 'consumidor', '1')
      await ate(async () => (await troca.count()) === 0)
      await ateIgual(() => banda.getByTestId('botao-informar-cliente').innerText(), 'Consumidor — informar o cliente\nF1')
      igual(await banda.locator('[data-nome-cliente]').count(), 0)
      await pagina.keyboard.press('F1')
      await escolherCliente(pagina, troca, 'maria silva', '13')
      await ate(async () => (await troca.count()) === 0)
      await ateIgual(() => banda.locator('[data-nome-cliente]').textContent(), 'MARIA DA SILVA SANTOS')
      igual(/MARIA/.test(await abaAtiva(pagina)), true)
    })
  },

  async 'F8 offers the sale’s customer, Enter shows its history; changing the customer there goes back to the choice and leaves the sale’s customer alone'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirTela(pagina, abrir)
      await pagina.keyboard.press('F1')
      const troca = pagina.locator('[role=dialog]')
      await troca.locator('[data-busca-cliente]').waitFor()
      await escolherCliente(pagina, troca, 'joao', '2')
      await ate(async () => /JOAO/.test(await abaAtiva(pagina)))
      await ate(async () => (await troca.count()) === 0)
      await pagina.keyboard.press('F8')
      const escolha = pagina.getByTestId('escolher-cliente-historico')
      await ateIgual(
        () => escolha.locator('[data-sugestao-historico]').innerText(),
        'Pressione Enter para ver o histórico de JOAO PEREIRA LIMA, ou digite o cliente que deseja analisar.',
      )
      await ate(() => escolha.locator('[data-busca-cliente]').evaluate((e) => e === document.activeElement))
      await pagina.keyboard.press('Enter')
      const nome = pagina.locator('[data-historico-nome]')
      await ateIgual(() => nome.innerText(), 'JOAO PEREIRA LIMA')
      igual(await escolha.count(), 0)
      await pagina.keyboard.press('F1')
      await ate(() => escolha.locator('[data-busca-cliente]').evaluate((e) => e === document.activeElement))
      igual(await nome.count(), 0)
      await escolherCliente(pagina, escolha, 'beatriz', '11')
      await ateIgual(() => nome.innerText(), 'BEATRIZ RAMOS')
      await pagina.keyboard.press('Escape')
      await ate(async () => (await nome.count()) === 0)
      igual(/JOAO/.test(await abaAtiva(pagina)), true)
    })
  },
}
