// The closing panel in Chromium over the program's real command table: each case starts
// its own test host (a fresh database with the seeded shop) and drives the panel by keys.
import { deepStrictEqual as igual, ok as verdade } from 'node:assert/strict'
import { iniciarSimulador } from '../../../tools/simulador/simulador.mjs'
import { iniciarCupsDeTeste } from '../../../tests/cups.mjs'
import { ate, ateIgual, espera } from '../espera.mjs'
import { comHost } from '../hostDeTeste.mjs'

const focado = (pagina) =>
  pagina.evaluate(() => {
    const el = document.activeElement
    return el?.getAttribute('data-item-menu') ?? el?.getAttribute('data-testid') ?? el?.id ?? el?.tagName ?? null
  })
const texto = (pagina, id) => pagina.getByTestId(id).innerText()
const visivel = (pagina, id) => pagina.getByTestId(id).isVisible()
const ler = (pagina, q) => pagina.evaluate((q) => window.__ler(q), q)

async function abrirPainel(pagina, abrir, consulta = '') {
  await abrir(consulta)
  try {
    await ate(() => pagina.evaluate(() => window.__pronto), 90000)
  } catch (e) {
    throw new Error('a página não ficou pronta: ' + JSON.stringify(await pagina.evaluate(() => window.__eventos)))
  }
  await pagina.focus('[data-testid="abrir-fechamento"]')
  await pagina.keyboard.press('Enter')
  await ate(() => visivel(pagina, 'painel-fechamento'))
  await ateIgual(() => focado(pagina), 'dinheiro')
}

async function fotos(pagina, nome) {
  for (const [w, h] of [[1280, 800], [1920, 1080]]) {
    await pagina.setViewportSize({ width: w, height: h })
    await espera(200)
    await pagina.screenshot({ path: `/tmp/fechamento-${nome}-${w}x${h}.png` })
  }
}

export const casos = {
  async 'cash with change: Enter opens the cash panel on the value, Enter registers, F6 saves the sale once with its payment'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir)
      await ateIgual(() => texto(pagina, 'cartao-total'), 'Total a pagar\nR$ 47,80')
      await fotos(pagina, 'menu')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'dinheiro-valor')
      await ateIgual(() => pagina.inputValue('#dinheiro-valor'), '47,8')
      await fotos(pagina, 'dinheiro')
      await pagina.keyboard.type('50')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('pagamento').count(), 1)
      await ateIgual(() => texto(pagina, 'saldo'), 'TROCO\nR$ 2,20')
      await ateIgual(() => focado(pagina), 'dinheiro')
      await pagina.keyboard.press('F6')
      await ate(async () => (await eventos()).some((e) => e[0] === 'fechada'))
      await ate(async () => !(await visivel(pagina, 'painel-fechamento')))
      await ateIgual(() => focado(pagina), 'abrir-fechamento')
      const fila = await ler(pagina, "SELECT referencia, json FROM sincronizacao WHERE tipo = 'venda'")
      igual(fila.length, 1)
      const doc = JSON.parse(fila[0].json)
      igual(doc.itens.length, 3)
      igual(doc.pagamento.map((p) => [p.tipo_liquidacao, p.valor]), [['efetivo', '50.00'], ['troco', '-2.20']])
      igual(await ler(pagina, 'SELECT count(*) AS n FROM vendas'), [{ n: 0 }])
    })
  },

  async 'Esc in a sub-panel goes back to the menu on its first item; Esc on the menu closes and reopening restores the draft'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir)
      await pagina.keyboard.press('ArrowDown')
      await ateIgual(() => focado(pagina), 'pix')
      await pagina.keyboard.press('ArrowUp')
      await pagina.keyboard.press('ArrowUp')
      await ateIgual(() => focado(pagina), 'dinheiro')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'dinheiro-valor')
      await pagina.keyboard.press('Escape')
      await ate(async () => !(await pagina.locator('#dinheiro-valor').count()))
      await ateIgual(() => focado(pagina), 'dinheiro')
      verdade(await visivel(pagina, 'painel-fechamento'))
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'dinheiro-valor')
      await pagina.keyboard.type('20')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('pagamento').count(), 1)
      await ateIgual(() => focado(pagina), 'dinheiro')
      // "Receber na entrega" is a toggle: Enter flips it and the menu keeps the focus
      for (let i = 0; i < 9; i++) await pagina.keyboard.press('ArrowDown')
      await ateIgual(() => focado(pagina), 'receberNaEntrega')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.locator('[data-item-menu="receberNaEntrega"]').getAttribute('aria-pressed'), 'true')
      await ateIgual(() => focado(pagina), 'receberNaEntrega')
      await ateIgual(() => texto(pagina, 'saldo'), 'A RECEBER NA ENTREGA\nR$ 27,80')
      await ate(async () => {
        const [l] = await ler(pagina, "SELECT json_extract(dados, '$.fechamento') AS r FROM vendas")
        return l?.r && JSON.parse(l.r).receberNaEntrega === true
      })
      await pagina.keyboard.press('Escape')
      await ate(async () => !(await visivel(pagina, 'painel-fechamento')))
      await ateIgual(() => focado(pagina), 'abrir-fechamento')
      await pagina.keyboard.press('Enter')
      await ate(() => visivel(pagina, 'painel-fechamento'))
      await ateIgual(() => pagina.getByTestId('pagamento').count(), 1)
      await ateIgual(() => pagina.locator('[data-item-menu="receberNaEntrega"]').getAttribute('aria-pressed'), 'true')
      // F7 closes from inside a sub-panel too
      await pagina.keyboard.press('Enter')
      await ate(() => visivel(pagina, 'painel-dinheiro'))
      await pagina.keyboard.press('F7')
      await ate(async () => !(await visivel(pagina, 'painel-fechamento')))
    })
  },

  async 'F6 with nothing paid shows the problem in the bottom bar and saves nothing; a removed entry asks first'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir)
      await pagina.keyboard.press('F6')
      await ateIgual(() => texto(pagina, 'impedimento'), 'Informe a forma de pagamento.')
      igual(await ler(pagina, "SELECT count(*) AS n FROM sincronizacao WHERE tipo = 'venda'"), [{ n: 0 }])
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'dinheiro-valor')
      await pagina.keyboard.type('10')
      await pagina.keyboard.press('Enter')
      await ate(async () => !(await pagina.getByTestId('impedimento').count()))
      await pagina.keyboard.press('F6')
      await ateIgual(() => texto(pagina, 'impedimento'), 'Os pagamentos não cobrem o total da venda.')
      await pagina.getByRole('button', { name: 'Remover' }).focus()
      await pagina.keyboard.press('Enter')
      await ate(() => pagina.getByRole('alertdialog').isVisible())
      await ateIgual(() => pagina.getByRole('alertdialog').innerText().then((t) => t.includes('Remover Dinheiro de R$ 10,00 do pagamento?')), true)
      await pagina.keyboard.press('s')
      await ateIgual(() => pagina.getByTestId('pagamento').count(), 0)
      verdade(await visivel(pagina, 'painel-fechamento'))
    })
  },

  async 'cash in a foreign currency: the missing 100.00 shows as 20.00 at rate 5, 30.00 registers 150.00 and leaves 50.00 change'({ pagina, abrir, eventos }) {
    await abrir('?cena=dinheiro')
    await ateIgual(() => focado(pagina), 'dinheiro-valor')
    await ateIgual(() => pagina.inputValue('#dinheiro-valor'), '100')
    await pagina.keyboard.press('Shift+Tab')
    await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-opcao')), '1')
    await pagina.keyboard.press('Enter')
    await ateIgual(() => focado(pagina), 'dinheiro-valor')
    await ateIgual(() => pagina.inputValue('#dinheiro-valor'), '20')
    await ateIgual(() => texto(pagina, 'conversao'), '× 5 = R$ 100,00')
    await pagina.keyboard.type('30')
    await pagina.keyboard.press('Enter')
    await ateIgual(eventos, [{ tipo: 'dinheiro', valor: '150.00', moedaId: 2, valorEfetivo: '30.00', complemento: 'Dólar (US$ 30.00 × 5)' }])
    await ateIgual(() => texto(pagina, 'troco'), '50.00')
    await fotos(pagina, 'moeda')
  },
}

const etapa = (pagina, painel) => pagina.getByTestId(painel).locator('[data-etapa]').getAttribute('data-etapa')
const opcaoFocada = (pagina) => pagina.evaluate(() => document.activeElement?.getAttribute('data-opcao'))
async function menu(pagina, item) {
  for (let i = 0; i < 16; i++) {
    if ((await focado(pagina)) === item) return
    await pagina.keyboard.press('ArrowDown')
  }
  await ateIgual(() => focado(pagina), item)
}

Object.assign(casos, {
  async 'card: debit skips the instalments and Esc on the NSU goes back to the brand; credit in 3x registers with its brand and NSU'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir)
      await menu(pagina, 'cartao')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => opcaoFocada(pagina), 'credito')
      await pagina.keyboard.press('ArrowDown')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'cartao-valor')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-cartao'), 'bandeira')
      await ateIgual(() => pagina.getByTestId('painel-cartao').locator('[data-opcao]').allInnerTexts(), ['Elo Débito', 'Mastercard', 'Visa'])
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-cartao'), 'nsu')
      await ateIgual(() => focado(pagina), 'cartao-nsu')
      await pagina.keyboard.press('Escape')
      await ateIgual(() => etapa(pagina, 'painel-cartao'), 'bandeira')
      await pagina.keyboard.press('Escape')
      await ateIgual(() => etapa(pagina, 'painel-cartao'), 'valor')
      await pagina.keyboard.press('Escape')
      await ateIgual(() => etapa(pagina, 'painel-cartao'), 'modalidade')
      await ateIgual(() => opcaoFocada(pagina), 'debito')
      await pagina.keyboard.press('ArrowUp')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'cartao-valor')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('painel-cartao').locator('[data-opcao]').allInnerTexts(), ['Amex', 'Mastercard', 'Visa'])
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-cartao'), 'parcelas')
      // 6x asks for a purchase of at least 60.00, 10x of 200.00: a 47.80 sale gets 1x to 3x
      await ateIgual(() => pagina.getByTestId('parcelas-cartao').locator('[data-opcao]').evaluateAll((l) => l.map((b) => b.getAttribute('data-opcao'))), ['1', '2', '3'])
      await fotos(pagina, 'cartao')
      await pagina.keyboard.press('End')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'cartao-nsu')
      await pagina.keyboard.type('778899')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('pagamento').innerText(), 'Cartão\nAmex Crédito 3x R$ 15,93\nR$ 47,80')
      await ateIgual(() => focado(pagina), 'dinheiro')
      await ate(async () => {
        const [l] = await ler(pagina, "SELECT json_extract(dados, '$.fechamento.pagamentos') AS p FROM vendas")
        const [p] = l?.p ? JSON.parse(l.p) : []
        return p && p.nsu === '778899' && p.parcelas === 3 && p.bandeira === 'Amex' && p.tetoDesconto === 10
      })
    })
  },

  async 'crediário: term, option and means by keys; lowering the first instalment raises the last, raising it past the amount is refused'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir, '?cliente=3')
      await menu(pagina, 'crediario')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'crediario-valor')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-crediario'), 'condicao')
      await ateIgual(() => opcaoFocada(pagina), '5')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-crediario'), 'opcao')
      // the customer's file allows 2 instalments: 3x is tagged and refused with the limit
      await ateIgual(() => pagina.getByTestId('painel-crediario').innerText().then((t) => t.includes('Este cliente parcela em até 2x')), true)
      await pagina.keyboard.press('End')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => texto(pagina, 'recusa'), '3x está acima do limite deste cliente: ele parcela em até 2x.')
      await pagina.keyboard.press('ArrowUp')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-crediario'), 'meio')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => etapa(pagina, 'painel-crediario'), 'parcelas')
      const valores = () => pagina.getByTestId('grade-parcelas').locator('input').evaluateAll((l) => l.map((i) => i.value))
      await ateIgual(valores, ['23,90', '23,9'])
      await fotos(pagina, 'crediario')
      await pagina.keyboard.press('Shift+Tab')
      await pagina.keyboard.type('20')
      await pagina.keyboard.press('Tab')
      await ateIgual(valores, ['20,00', '27,8'])
      await ateIgual(() => texto(pagina, 'soma-parcelas'), 'As parcelas fecham R$ 47,80.')
      await pagina.keyboard.press('Shift+Tab')
      await pagina.keyboard.type('60')
      await pagina.keyboard.press('Tab')
      await ate(() => pagina.getByText('A parcela não pode passar do valor financiado.').isVisible())
      await ateIgual(valores, ['20,00', '27,8'])
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('pagamento').count(), 1)
      await ateIgual(() => pagina.getByTestId('pagamento').innerText(), 'Crediário\nCrediário 30/60/90\nR$ 47,80')
    })
  },

  async 'agreed payment without an open register: 3 picks the credit card, the count is capped at 12, F6 saves without a register'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?modo=intencao&caixa=0')
      await ate(() => pagina.evaluate(() => window.__pronto), 90000)
      await pagina.focus('[data-testid="abrir-fechamento"]')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'intencao')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-forma')), 'dinheiro')
      await pagina.keyboard.press('ArrowUp')
      await ateIgual(() => pagina.evaluate(() => document.activeElement?.getAttribute('data-forma')), 'vale')
      await fotos(pagina, 'intencao')
      await pagina.keyboard.press('3')
      await ateIgual(() => focado(pagina), 'intencao-valor')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'intencao-vezes')
      await pagina.keyboard.type('30')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => pagina.getByTestId('pagamento').innerText(), 'Cartão Crédito 12x\nR$ 47,80')
      await pagina.keyboard.press('F6')
      await ate(async () => (await eventos()).some((e) => e[0] === 'fechada'))
      const [linha] = await ler(pagina, "SELECT json FROM sincronizacao WHERE tipo = 'venda'")
      igual(JSON.parse(linha.json).caixa_pdv_uuid, null)
    })
  },

  async 'a draft made with the register open, reopened without it: the cash entry and receive-on-delivery go, saying so, and F6 saves the agreed payment'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      const rascunho = {
        pagamentos: [
          { tipo: 'dinheiro', valor: '20.00', moedaId: null, valorEfetivo: null, complemento: null },
          { tipo: 'intencao', valor: '47.80', forma: 'pix', parcelas: 1 },
        ],
        ajustes: { desconto: '0', acrescimo: '0', frete: '0' },
        receberNaEntrega: true,
      }
      await abrir(`?modo=intencao&caixa=0&rascunho=${encodeURIComponent(JSON.stringify(rascunho))}`)
      await ate(() => pagina.evaluate(() => window.__pronto), 90000)
      await pagina.focus('[data-testid="abrir-fechamento"]')
      await pagina.keyboard.press('Enter')
      await ate(() => visivel(pagina, 'painel-fechamento'))
      await pagina.locator('[data-sonner-toast]', { hasText: 'tinha pagamentos que este modo não aceita; foram retirados: Dinheiro.' }).first().waitFor()
      await pagina.locator('[data-sonner-toast]', { hasText: '“Receber na entrega” não vale neste modo e foi desmarcado.' }).first().waitFor()
      await ateIgual(() => pagina.getByTestId('pagamento').allInnerTexts(), ['PIX\nR$ 47,80'])
      // the draft is written back without them, so a later reading finds the same
      await ate(async () => {
        const [l] = await ler(pagina, "SELECT json_extract(dados, '$.fechamento') AS r FROM vendas")
        const r = l?.r ? JSON.parse(l.r) : null
        return r && r.pagamentos.length === 1 && r.receberNaEntrega === false
      })
      await pagina.keyboard.press('F6')
      await ate(async () => (await eventos()).some((e) => e[0] === 'fechada'))
      const [linha] = await ler(pagina, "SELECT json FROM sincronizacao WHERE tipo = 'venda'")
      igual(JSON.parse(linha.json).caixa_pdv_uuid, null)
    })
  },

  async 'NFC-e: Space turns it on, an 11-digit document that fails the check blocks applying, an empty one applies'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir, '?nfce=1')
      await menu(pagina, 'nfce')
      await pagina.keyboard.press('Enter')
      await ate(() => visivel(pagina, 'painel-nfce'))
      await pagina.keyboard.press('Space')
      await ate(() => pagina.locator('#nfce-cpf').isVisible())
      await pagina.keyboard.press('Tab')
      await ateIgual(() => focado(pagina), 'nfce-cpf')
      await pagina.keyboard.type('52998224724')
      await ateIgual(() => pagina.inputValue('#nfce-cpf'), '529.982.247-24')
      await ate(() => pagina.getByText('CPF/CNPJ inválido.').isVisible())
      await ateIgual(() => pagina.getByRole('button', { name: /Aplicar/ }).isDisabled(), true)
      await pagina.keyboard.press('Enter')
      await fotos(pagina, 'nfce')
      igual(await eventos(), [])
      await pagina.fill('#nfce-cpf', '')
      await pagina.keyboard.press('Enter')
      await ateIgual(eventos, [['nfce', true, '']])
      await ateIgual(() => focado(pagina), 'dinheiro')
    })
  },

  async 'footer adjustments: Enter walks the fields, a percentage sets the amount, Enter on the last applies and the totals follow'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir)
      await menu(pagina, 'ajustes')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'ajuste-desconto-pct')
      await pagina.keyboard.press('Enter')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'ajuste-acrescimo-pct')
      await pagina.keyboard.type('10')
      await ateIgual(() => texto(pagina, 'total-ajustes'), 'R$ 52,58')
      await fotos(pagina, 'ajustes')
      for (let i = 0; i < 3; i++) await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'ajuste-frete-valor')
      await pagina.keyboard.type('5')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => texto(pagina, 'cartao-total'), 'Total a pagar\nR$ 57,58')
      await ateIgual(() => texto(pagina, 'cartao-acrescimo'), 'Acréscimo\nR$ 4,78')
      await ateIgual(() => focado(pagina), 'dinheiro')
    })
  },
})

Object.assign(casos, {
  async 'cheque: Enter walks the fields, registers from the value; reusing keeps the bank and drawer and empties the number'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir, '?cliente=3')
      await menu(pagina, 'cheque')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'cheque-banco')
      for (const [campo, valor] of [['banco', '001'], ['agencia', '1234'], ['agencia_digito', '5'], ['conta', '99887'], ['conta_digito', '0'], ['emitente', 'Ana Paula'], ['cpf_cnpj', '39053344705'], ['numero', '000123']]) {
        await ateIgual(() => focado(pagina), `cheque-${campo}`)
        await pagina.keyboard.type(valor)
        await pagina.keyboard.press('Enter')
      }
      await ateIgual(() => focado(pagina), 'cheque-vencimento')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'cheque-valor')
      await pagina.keyboard.type('20')
      await fotos(pagina, 'cheque')
      await pagina.keyboard.press('Enter')
      await ate(() => pagina.getByRole('alertdialog').isVisible())
      await pagina.keyboard.press('s')
      await ateIgual(() => focado(pagina), 'cheque-numero')
      await ateIgual(() => pagina.inputValue('#cheque-numero'), '')
      igual(await pagina.inputValue('#cheque-banco'), '001')
      igual(await pagina.inputValue('#cheque-emitente'), 'Ana Paula')
      await ateIgual(() => pagina.inputValue('#cheque-valor'), '27,80')
    })
  },

  async 'PIX, vouchers, gift card and observation open on their first field; screenshots'({ pagina, abrir }) {
    await comHost(pagina, async () => {
      await abrirPainel(pagina, abrir)
      for (const [item, foco, nome] of [['pix', null, 'pix'], ['vale', 'vale-codigo', 'vale'], ['valePresente', 'presente-codigo', 'vale-presente'], ['observacao', 'observacao', 'observacao']]) {
        await menu(pagina, item)
        await pagina.keyboard.press('Enter')
        if (foco) await ateIgual(() => focado(pagina), foco)
        else await ateIgual(() => opcaoFocada(pagina), '2')
        await fotos(pagina, nome)
        await pagina.setViewportSize({ width: 1280, height: 800 })
        await pagina.keyboard.press('Escape')
        await ateIgual(() => focado(pagina), 'dinheiro')
      }
    })
  },
})

const vendaEnviada = async (pagina) => {
  const fila = await ler(pagina, "SELECT json FROM sincronizacao WHERE tipo = 'venda'")
  igual(fila.length, 1)
  return JSON.parse(fila[0].json)
}
const limparCampo = async (pagina) => {
  await pagina.keyboard.press('Control+a')
  await pagina.keyboard.press('Backspace')
}

Object.assign(casos, {
  async 'credit voucher by code: the voucher found shows under its code, which stays to be corrected; a new code drops it'({ pagina, abrir }) {
    const sim = await iniciarSimulador({ porta: 0 })
    try {
      await comHost(pagina, async () => {
        await abrirPainel(pagina, abrir, `?sim=${encodeURIComponent(sim.url)}`)
        await menu(pagina, 'vale')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => focado(pagina), 'vale-codigo')
        await pagina.keyboard.type('42')
        await pagina.keyboard.press('Enter')
        await pagina.getByTestId('vale-escolhido').waitFor()
        igual(await pagina.inputValue('#vale-codigo'), '42')
        await pagina.locator('#vale-codigo').fill('4')
        await pagina.getByTestId('vale-escolhido').waitFor({ state: 'detached' })
        igual(await pagina.inputValue('#vale-codigo'), '4')
      })
    } finally {
      await sim.parar()
    }
  },

  async 'gift card: unknown and empty cards are refused, the amount is capped at its balance, the same card twice is refused; F6 saves it with the cash'({ pagina, abrir }) {
    const sim = await iniciarSimulador({ porta: 0 })
    try {
      await comHost(pagina, async () => {
        await abrirPainel(pagina, abrir, `?sim=${encodeURIComponent(sim.url)}`)
        await menu(pagina, 'valePresente')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => focado(pagina), 'presente-codigo')
        for (const [codigo, recusa] of [
          ['nao-existe', 'Vale-presente não encontrado.'],
          ['vp-1000', 'Este vale-presente não tem saldo.'],
        ]) {
          await pagina.keyboard.type(codigo)
          await ateIgual(() => pagina.inputValue('#presente-codigo'), codigo.toUpperCase())
          await pagina.keyboard.press('Enter')
          await pagina.getByText(recusa).waitFor()
          await limparCampo(pagina)
          await ateIgual(() => pagina.inputValue('#presente-codigo'), '')
        }
        // R$ 30,00 on the card against R$ 47,80 due: at most the card's balance.
        await pagina.keyboard.type('vp-3000')
        await ateIgual(() => pagina.inputValue('#presente-codigo'), 'VP-3000')
        await pagina.keyboard.press('Enter')
        await pagina.getByTestId('cartao-presente').waitFor()
        await ateIgual(() => focado(pagina), 'presente-valor')
        await ateIgual(() => pagina.inputValue('#presente-valor'), '30.00')
        await pagina.keyboard.type('31')
        await ateIgual(() => pagina.inputValue('#presente-valor'), '31')
        await pagina.keyboard.press('Enter')
        await pagina.getByText('O valor passa do que o vale cobre nesta venda (30,00).').waitFor()
        igual(await pagina.getByTestId('pagamento').count(), 0)
        await limparCampo(pagina)
        await pagina.keyboard.type('20')
        await ateIgual(() => texto(pagina, 'fica-no-cartao'), 'Fica no cartão: R$ 10,00')
        await fotos(pagina, 'vale-presente-cartao')
        await pagina.setViewportSize({ width: 1280, height: 800 })
        await pagina.keyboard.press('Enter')
        await ateIgual(() => pagina.getByTestId('pagamento').count(), 1)
        await ateIgual(() => focado(pagina), 'dinheiro')
        await ateIgual(() => texto(pagina, 'saldo-valor'), 'R$ 27,80')
        // One gift card a sale: the same card again is refused before the rule of one.
        await menu(pagina, 'valePresente')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => focado(pagina), 'presente-codigo')
        await pagina.keyboard.type('VP-3000')
        await ateIgual(() => pagina.inputValue('#presente-codigo'), 'VP-3000')
        await pagina.keyboard.press('Enter')
        await pagina.getByText('Este vale-presente já está lançado nesta venda.').waitFor()
        await pagina.keyboard.press('Escape')
        await ateIgual(() => focado(pagina), 'dinheiro')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => pagina.inputValue('#dinheiro-valor'), '27,8')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => pagina.getByTestId('pagamento').count(), 2)
        await pagina.keyboard.press('F6')
        await ate(async () => !(await visivel(pagina, 'painel-fechamento')))
        // The outbox sends the sale at once to this case's back office.
        const [{ documento: doc }] = await ate(async () => {
          const docs = sim.diario.documentos().filter((d) => d.tipo === 'venda')
          return docs.length > 0 && docs
        }, 60000)
        igual(
          doc.pagamento.map((p) => [p.tipo_liquidacao, p.valor, p.complemento ?? null]).sort(),
          [['efetivo', '27.80', null], ['vale_presente', '20.00', 'VP-3000']].sort(),
        )
      })
    } finally {
      await sim.parar()
    }
  },

  async 'quote: F6 asks its validity, a past day is refused and Esc keeps the quote open; a valid day saves it with that day'({ pagina, abrir, eventos }) {
    await comHost(pagina, async () => {
      await abrir('?modelo=4&modo=orcamento&cliente=9')
      await ate(() => pagina.evaluate(() => window.__pronto), 90000)
      await pagina.focus('[data-testid="abrir-fechamento"]')
      await pagina.keyboard.press('Enter')
      await ateIgual(() => focado(pagina), 'intencao')
      await pagina.keyboard.press('F6')
      await ateIgual(() => focado(pagina), 'validade-orcamento')
      // The validity the quote was opened with is offered.
      const [{ orcamento_validade: aberta }] = await ler(pagina, 'SELECT orcamento_validade FROM vendas')
      const [a, m, d] = String(aberta).slice(0, 10).split('-')
      await ateIgual(() => pagina.inputValue('#validade-orcamento'), `${d}/${m}/${a}`)
      await limparCampo(pagina)
      await pagina.keyboard.type('01012020')
      await ateIgual(() => pagina.inputValue('#validade-orcamento'), '01/01/2020')
      await pagina.getByText('A validade do orçamento não pode ser anterior a hoje.').waitFor()
      await fotos(pagina, 'validade')
      await pagina.setViewportSize({ width: 1280, height: 800 })
      await pagina.keyboard.press('Enter')
      await pagina.keyboard.press('Escape')
      await ate(async () => (await pagina.getByTestId('dialogo-validade').count()) === 0)
      igual(await visivel(pagina, 'painel-fechamento'), true)
      igual((await eventos()).some((e) => e[0] === 'fechada'), false)
      igual(await ler(pagina, "SELECT count(*) AS n FROM sincronizacao WHERE tipo = 'venda'"), [{ n: 0 }])
      await pagina.keyboard.press('F6')
      await ateIgual(() => focado(pagina), 'validade-orcamento')
      await limparCampo(pagina)
      const ano = new Date().getFullYear() + 1
      await pagina.keyboard.type(`3112${ano}`)
      await ateIgual(() => pagina.inputValue('#validade-orcamento'), `31/12/${ano}`)
      await pagina.keyboard.press('Enter')
      await ate(async () => (await eventos()).some((e) => e[0] === 'fechada'))
      const doc = await vendaEnviada(pagina)
      igual(String(doc.orcamento_validade).slice(0, 10), `${ano}-12-31`)
    })
  },

  async 'exchange receipts: a gift sale printed at once offers them after the second-copy question; 2 prints two, without prices'({ pagina, abrir }) {
    const cups = await iniciarCupsDeTeste()
    // Only this case's host prints there; hosts of cases running beside it keep theirs.
    delete process.env.CUPS_SERVER
    // The drawer's pulse (a few bytes) goes before the documents.
    const proximoDocumento = async () => {
      for (;;) {
        const b = await cups.proximoTrabalho()
        if (b.length > 64) return b.toString('latin1')
      }
    }
    try {
      await comHost(pagina, async () => {
        await abrirPainel(pagina, abrir, `?impressora=${cups.fila}`)
        await menu(pagina, 'presente')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => pagina.getAttribute('[data-item-menu=presente]', 'aria-pressed'), 'true')
        // the first item is the top of the menu: up from anywhere ends there
        for (let i = 0; i < 16 && (await focado(pagina)) !== 'dinheiro'; i++) await pagina.keyboard.press('ArrowUp')
        await ateIgual(() => focado(pagina), 'dinheiro')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => focado(pagina), 'dinheiro-valor')
        await pagina.keyboard.type('50')
        await pagina.keyboard.press('Enter')
        await ateIgual(() => pagina.getByTestId('pagamento').count(), 1)
        await pagina.keyboard.press('F6')
        const documento = await proximoDocumento()
        verdade(documento.includes('47,80'), 'o documento da venda com o total')
        await pagina.getByText('Imprimir a segunda via?').waitFor()
        await pagina.keyboard.press('n')
        await ateIgual(() => focado(pagina), 'vias-troca')
        await ateIgual(() => pagina.inputValue('#vias-troca'), '1')
        await fotos(pagina, 'comprovantes-troca')
        await pagina.setViewportSize({ width: 1280, height: 800 })
        await limparCampo(pagina)
        await pagina.keyboard.type('2')
        await ateIgual(() => pagina.inputValue('#vias-troca'), '2')
        await pagina.keyboard.press('Enter')
        for (let i = 0; i < 2; i++) {
          const via = await proximoDocumento()
          verdade(via.includes('COMPROVANTE PARA TROCA'), 'comprovante ' + (i + 1))
          verdade(!via.includes('47,80') && !via.includes('10,00'), 'sem valores no comprovante ' + (i + 1))
        }
        await ate(async () => (await pagina.getByTestId('dialogo-comprovantes-troca').count()) === 0)
        const doc = await vendaEnviada(pagina)
        igual(doc.pagamento.map((p) => p.tipo_liquidacao), ['efetivo', 'troco'])
      }, { env: { CUPS_SERVER: cups.servidor } })
    } finally {
      await cups.parar()
    }
  },
})
