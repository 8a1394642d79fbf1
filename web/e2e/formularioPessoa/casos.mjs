// The person form and the quick registration in Chromium: every tab looked at in two
// window sizes, addresses reordered by dragging, F6 with a dialog open, the saved body,
// the check messages, the type switch, and the quick registration's keys.
import { mkdirSync } from 'node:fs'
import { deepStrictEqual as igual, strictEqual as mesmo, ok as verdade } from 'node:assert/strict'
import { ate, ateIgual, espera } from '../espera.mjs'

const salvos = (pagina) => pagina.evaluate(() => window.__salvos)
const toast = (pagina, texto) => pagina.locator('[data-sonner-toast]', { hasText: texto }).first().waitFor()
const PASTA = process.env.FOTOS_PESSOAS ?? '/tmp/fotos-pessoas'


// The record has a note, so its notes panel opens over the right side; most cases close it.
const abrirPessoa = async (pagina, abrir, consulta = '?id=7', { fecharNotas = true } = {}) => {
  await abrir(consulta)
  await pagina.locator('[data-formulario-pessoa]').waitFor()
  if (fecharNotas && consulta.includes('id=')) {
    await pagina.locator('[data-painel-notas]').waitFor()
    await pagina.locator('[data-painel-notas] button[title="Fechar"]').click()
  }
}

export const casos = {
  async 'every tab of an existing person, at 1280×800 and 1920×1080, without text cut or overflowing'({ pagina, abrir }) {
    mkdirSync(PASTA, { recursive: true })
    for (const [largura, altura] of [
      [1280, 800],
      [1920, 1080],
    ]) {
      await pagina.setViewportSize({ width: largura, height: altura })
      await abrirPessoa(pagina, abrir, '?id=7', { fecharNotas: false })
      // the notes panel opens by itself over the right side; the tabs are looked at without it
      await pagina.locator('[data-painel-notas]').waitFor()
      await pagina.screenshot({ path: `${PASTA}/${largura}-notas.png` })
      await pagina.locator('[data-painel-notas] button[title="Fechar"]').click()
      const abas = await pagina.locator('[data-aba]').evaluateAll((l) => l.map((e) => e.getAttribute('data-aba')))
      igual(abas, ['contato', 'enderecos', 'perfil-comercial', 'redes-sociais', 'info-tributaria', 'vendedores', 'vinculos', 'empresas', 'complemento', 'arquivos'])
      for (const aba of abas) {
        await pagina.locator(`[data-aba="${aba}"]`).click()
        await espera(150)
        await pagina.screenshot({ path: `${PASTA}/${largura}-${aba}.png` })
        const vazando = await pagina.evaluate(() =>
          [...document.querySelectorAll('[data-formulario-pessoa] label, [data-formulario-pessoa] button, [data-formulario-pessoa] h3')]
            .filter((e) => e.offsetParent !== null && e.scrollWidth > e.clientWidth + 1 && !e.className.includes('truncate'))
            .map((e) => e.textContent.trim()),
        )
        igual(vazando, [], `texto cortado na aba ${aba} em ${largura}`)
      }
    }
  },

  async 'at 1280×800 the first row holds "Não informado" in Sexo and "Jurídica" in Tipo whole, on one line, and the contact tab "maria@exemplo.com.br" in E-mail'({ pagina, abrir }) {
    await pagina.setViewportSize({ width: 1280, height: 800 })
    await abrirPessoa(pagina, abrir)
    // the value the box shows: one line, nothing cut
    const inteiro = (campo) => pagina.locator(campo).evaluate((e) => {
      const v = e.querySelector('span')
      return [v.textContent, v.scrollWidth <= v.clientWidth, e.getBoundingClientRect().height <= 40]
    })
    const sexo = pagina.locator('[data-formulario-pessoa] button[role=combobox]', { hasText: 'Feminino' })
    await sexo.click()
    await pagina.getByRole('option', { name: 'Não informado' }).click()
    await ateIgual(() => sexo.count(), 0)
    await ateIgual(() => inteiro('[data-campo=sexo]'), ['Não informado', true, true])
    mkdirSync(PASTA, { recursive: true })
    await pagina.screenshot({ path: `${PASTA}/1280-sexo-nao-informado.png` })
    await pagina.locator('[data-campo=tipo]').click()
    await pagina.getByRole('option', { name: 'Jurídica' }).click()
    await ateIgual(() => inteiro('[data-campo=tipo]'), ['Jurídica', true, true])
    // the e-mail box holds the whole address: nothing of it scrolled out of sight
    await abrirPessoa(pagina, abrir)
    const email = pagina.locator('[data-formulario-pessoa] input[data-campo=email]')
    await ateIgual(() => email.evaluate((e) => [e.value, e.scrollWidth <= e.clientWidth]), ['maria@exemplo.com.br', true])
    await pagina.screenshot({ path: `${PASTA}/1280-contato-email.png` })
  },

  async 'in English the form’s labels, choices and buttons are the English texts'({ pagina, abrir }) {
    await pagina.setViewportSize({ width: 1280, height: 800 })
    await abrirPessoa(pagina, abrir, '?id=7&idioma=en', { fecharNotas: false })
    await pagina.locator('[data-painel-notas] h3', { hasText: 'Notes' }).waitFor()
    await pagina.locator('[data-painel-notas] button[title="Close"]').click()
    for (const texto of ['Type', 'Document country *', 'Birth date', 'Sex', 'Name *', 'Nickname', "Mother's name", 'Credit limit']) await pagina.getByText(texto, { exact: true }).first().waitFor()
    await pagina.locator('[data-campo=sexo]', { hasText: 'Female' }).waitFor()
    await pagina.locator('[data-botao-salvar]', { hasText: 'Save' }).waitFor()
    await pagina.locator('[data-botao-fechar]', { hasText: 'Close' }).waitFor()
    for (const texto of ['Sexo', 'Nascimento', 'Apelido', 'Limite de Crédito', 'Salvar']) mesmo(await pagina.getByText(texto, { exact: true }).count(), 0, texto)
    mkdirSync(PASTA, { recursive: true })
    await pagina.screenshot({ path: `${PASTA}/1280-en.png` })
  },

  async 'in English and Spanish the tabs and their cards are in that language, and no text of a tab is cut at 1280×800'({ pagina, abrir }) {
    await pagina.setViewportSize({ width: 1280, height: 800 })
    mkdirSync(PASTA, { recursive: true })
    const idiomas = {
      en: {
        abas: ['📞 Contact', '📍 Addresses', '🏷️ Business profile', '🌐 Social media', '📋 Tax info', '🧑‍💼 Salespeople', '🔗 Relatives', '🏢 Companies', '🚗 Additional', '📎 Files'],
        contato: { titulos: ['Phones *', 'E-mails'], botoes: ['Add phone', 'Add e-mail', '★ Main', 'Remove'], rotulos: ['E-mail', 'Department', 'Contact'] },
        enderecos: ['Country *', 'Address *', 'Number', 'Neighborhood', 'City *', 'Add address'],
        perfil: ['Segments', 'Region', 'Classification', 'Consignment/Reservation', 'Allowed', '7 days', 'rules manual'],
        fechar: 'Close',
      },
      es: {
        abas: ['📞 Contacto', '📍 Direcciones', '🏷️ Perfil comercial', '🌐 Redes sociales', '📋 Info. tributaria', '🧑‍💼 Vendedores', '🔗 Vínculos', '🏢 Empresas', '🚗 Complemento', '📎 Archivos'],
        contato: { titulos: ['Teléfonos *', 'E-mails'], botoes: ['Agregar teléfono', 'Agregar e-mail', '★ Principal', 'Eliminar'], rotulos: ['E-mail', 'Departamento', 'Contacto'] },
        enderecos: ['País *', 'Dirección *', 'Número', 'Barrio', 'Ciudad *', 'Agregar dirección'],
        perfil: ['Segmentos', 'Región', 'Clasificación', 'Condicional/Reserva', 'Permitida', '7 días', 'manual de reglas'],
        fechar: 'Cerrar',
      },
    }
    // Portuguese that must not be left on any tab in another language
    const portugues = ['Telefones', 'Adicionar telefone', 'Adicionar e-mail', 'Endereço *', 'Bairro', 'Adicionar endereço', 'Região', 'Classificação', '7 dias', 'manual de regras', 'Remover', 'Nenhum arquivo']
    for (const [idioma, esperado] of Object.entries(idiomas)) {
      await abrirPessoa(pagina, abrir, `?id=7&idioma=${idioma}`, { fecharNotas: false })
      await pagina.locator(`[data-painel-notas] button[title="${esperado.fechar}"]`).click()
      igual(await pagina.locator('[data-aba]').allInnerTexts(), esperado.abas, idioma)
      const { titulos, botoes, rotulos } = esperado.contato
      igual(await pagina.locator('[data-formulario-pessoa] [role=tabpanel][data-state=active] h3').allInnerTexts(), titulos, idioma)
      for (const nome of botoes) await pagina.getByRole('button', { name: nome, exact: true }).first().waitFor()
      for (const texto of rotulos) await pagina.locator('[data-formulario-pessoa] [role=tabpanel][data-state=active] label', { hasText: new RegExp(`^${texto}$`) }).first().waitFor()
      const abas = await pagina.locator('[data-aba]').evaluateAll((l) => l.map((e) => e.getAttribute('data-aba')))
      for (const aba of abas) {
        await pagina.locator(`[data-aba="${aba}"]`).click()
        await espera(150)
        await pagina.screenshot({ path: `${PASTA}/1280-${idioma}-${aba}.png` })
        if (aba === 'enderecos') for (const texto of esperado.enderecos) await pagina.getByText(texto, { exact: true }).first().waitFor()
        if (aba === 'perfil-comercial') for (const texto of esperado.perfil) await pagina.getByText(texto, { exact: true }).first().waitFor()
        const painel = pagina.locator('[data-formulario-pessoa] [role=tabpanel][data-state=active]')
        const sobras = await painel.evaluate((e, lista) => {
          const textos = [...e.querySelectorAll('*')].flatMap((n) => [n.childNodes.length === 1 && n.firstChild.nodeType === 3 ? n.textContent.trim() : '', n.getAttribute('aria-label') ?? '', n.getAttribute('placeholder') ?? ''])
          return lista.filter((p) => textos.includes(p))
        }, portugues)
        igual(sobras, [], `português na aba ${aba} em ${idioma}`)
        const vazando = await pagina.evaluate(() =>
          [...document.querySelectorAll('[data-formulario-pessoa] label, [data-formulario-pessoa] button, [data-formulario-pessoa] h3, [data-formulario-pessoa] th, [data-formulario-pessoa] td')]
            .filter((e) => e.offsetParent !== null && e.scrollWidth > e.clientWidth + 1 && !e.className.includes('truncate'))
            .map((e) => e.textContent.trim()),
        )
        igual(vazando, [], `texto cortado na aba ${aba} em ${idioma}`)
      }
    }
  },

  async 'a jurídica shows Responsáveis and hides Vínculos and Empresas; the type switch relabels the fields'({ pagina, abrir }) {
    await abrirPessoa(pagina, abrir, '?')
    await pagina.locator('[data-campo=tipo]').click()
    await pagina.getByRole('option', { name: 'Jurídica' }).click()
    const abas = await pagina.locator('[data-aba]').evaluateAll((l) => l.map((e) => e.getAttribute('data-aba')))
    verdade(abas.includes('responsaveis') && !abas.includes('vinculos') && !abas.includes('empresas'))
    await pagina.getByText('Razão Social *').waitFor()
    await pagina.getByText('CNPJ', { exact: true }).waitFor()
    mesmo(await pagina.getByText('Sexo', { exact: true }).count(), 0)
    await pagina.getByText('Fantasia', { exact: true }).waitFor()
  },

  async 'a new física with one word is refused; the messages come one at a time'({ pagina, abrir, eventos }) {
    await abrirPessoa(pagina, abrir, '?')
    await pagina.locator('[data-campo=tipo]').click()
    await pagina.getByRole('option', { name: 'Física' }).click()
    await pagina.locator('[data-campo=nome]').fill('maria')
    await pagina.keyboard.press('F6')
    await toast(pagina, 'Informe nome e sobrenome.')
    await pagina.locator('[data-campo=nome]').fill('maria lima')
    await pagina.keyboard.press('F6')
    await toast(pagina, 'Informe ao menos um telefone ativo — é obrigatório.')
    igual(await salvos(pagina), [])
    await ateIgual(eventos, [])
  },

  async 'dragging the second address onto the first makes it principal; the body carries the order'({ pagina, abrir }) {
    await abrirPessoa(pagina, abrir)
    await pagina.locator('[data-aba="enderecos"]').click()
    const cartoes = pagina.locator('[data-endereco]')
    await cartoes.nth(1).locator('[data-alca-arrasto]').dragTo(cartoes.nth(0).locator('[data-alca-arrasto]'))
    await ate(async () => (await cartoes.nth(0).getAttribute('data-principal')) === '')
    mesmo(await cartoes.nth(1).getAttribute('data-principal'), null)
    verdade((await cartoes.nth(0).innerText()).includes('★ Principal'))
    await pagina.keyboard.press('F6')
    await ate(async () => (await salvos(pagina)).length === 1)
    const [[acao, id, corpo]] = await salvos(pagina)
    igual([acao, id], ['atualizar', 7])
    igual(
      corpo.enderecos.map((e) => [e.id, e.principal, e.dados.ordem]),
      [
        [32, true, 0],
        [31, false, 1],
      ],
    )
  },

  async 'a changed phone is saved; F6 with the removal confirmation open does not save'({ pagina, abrir }) {
    await abrirPessoa(pagina, abrir)
    const fone = pagina.locator('[data-telefone] [data-fone]').first()
    await fone.fill('11912345678')
    await pagina.locator('[data-aba="redes-sociais"]').click()
    await pagina.getByRole('button', { name: 'Remover' }).first().click()
    await pagina.getByRole('alertdialog').waitFor()
    await pagina.keyboard.press('F6')
    await pagina.keyboard.press('F7')
    await espera(400)
    igual(await salvos(pagina), [])
    igual(await pagina.evaluate(() => window.__eventos), [])
    await pagina.keyboard.press('n')
    await pagina.getByRole('alertdialog').waitFor({ state: 'detached' })
    await pagina.keyboard.press('F6')
    await ate(async () => (await salvos(pagina)).length === 1)
    const [[, , corpo]] = await salvos(pagina)
    igual(corpo.fones, [{ id: 11, fone: '11912345678', codigo_pais: '55', contato: '', ativo: true }])
    igual(corpo.redes_sociais, [{ id: 41, midia_id: 1, link: '@maria', ativo: true }])
    await toast(pagina, 'Pessoa atualizada com sucesso!')
  },

  async '"Adicionar telefone" hands the focus to the new number; the phones, required, say so'({ pagina, abrir }) {
    await abrirPessoa(pagina, abrir)
    const antes = await pagina.locator('[data-telefone] [data-fone]').count()
    await pagina.getByRole('button', { name: 'Adicionar telefone' }).focus()
    await pagina.keyboard.press('Enter')
    await ate(async () => (await pagina.locator('[data-telefone] [data-fone]').count()) === antes + 1)
    await ate(() => pagina.evaluate(() => { const c = document.querySelectorAll('[data-telefone] [data-fone]'); return document.activeElement === c[c.length - 1] }))
    await pagina.keyboard.type('11987654321')
    igual(await pagina.locator('[data-telefone] [data-fone]').last().inputValue(), '(11) 98765-4321')
    igual(await pagina.getByRole('heading', { name: 'Telefones' }).textContent(), 'Telefones *')
  },

  async 'a company typed with its capital as "1.500,00" is saved with the capital as a decimal text'({ pagina, abrir }) {
    await abrirPessoa(pagina, abrir)
    await pagina.locator('[data-aba="empresas"]').click()
    await pagina.getByRole('button', { name: 'Adicionar empresa' }).click()
    const cartao = pagina.locator('[data-campo="capitalSocial"]').last()
    await cartao.waitFor()
    await pagina.getByText('Razão Social *').last().locator('..').locator('input').fill('MERCADO AZUL')
    await cartao.click()
    await pagina.keyboard.type('1.500,00')
    await pagina.keyboard.press('Tab')
    mesmo(await cartao.inputValue(), '1.500,00')
    await pagina.keyboard.press('F6')
    await ate(async () => (await salvos(pagina)).length === 1)
    const [[, , corpo]] = await salvos(pagina)
    igual(corpo.empresas.map((e) => [e.razao, e.capital_social]), [['MERCADO AZUL', '1500']])
  },

  async 'quick registration from a CNPJ: phone, name, sex, Sim leads to the filled document; the result is a jurídica'({ pagina, abrir, eventos }) {
    await abrir('?c=rapido&termo=11.222.333/0001-81')
    await pagina.locator('[data-cadastro-rapido]').waitFor()
    await pagina.keyboard.press('Enter')
    await pagina.getByText('Informe o telefone do cliente — é obrigatório.').waitFor()
    await pagina.keyboard.type('1191234567')
    await pagina.keyboard.press('Enter')
    await pagina.getByText('Número inválido: celular tem 9 depois do DDD; fixo começa com 2 a 5.').waitFor()
    await pagina.locator('[data-campo-rapido]').fill('11987654321')
    await pagina.keyboard.press('Enter')
    await pagina.getByText('Qual o nome?').waitFor()
    await pagina.keyboard.type('padaria')
    await pagina.keyboard.press('Enter')
    await pagina.getByText('Informe nome e sobrenome.').waitFor()
    await pagina.keyboard.type(' central')
    await pagina.keyboard.press('Enter')
    await pagina.getByText('Qual o sexo?').waitFor()
    await ate(() => pagina.evaluate(() => document.activeElement?.hasAttribute('data-opcao-rapido')))
    await pagina.keyboard.press('ArrowRight')
    await ateIgual(() => pagina.evaluate(() => document.activeElement?.innerText.split('\n')[0]), 'Feminino')
    await pagina.keyboard.press('f')
    await pagina.getByText('Informar o CPF?').waitFor()
    await pagina.keyboard.press('s')
    await pagina.getByText('Informe o CPF ou CNPJ').waitFor()
    mesmo(await pagina.locator('[data-campo-rapido]').inputValue(), '11.222.333/0001-81')
    await pagina.keyboard.press('Escape')
    await pagina.getByText('Informar o CPF?').waitFor()
    await pagina.keyboard.press('s')
    await pagina.keyboard.press('Enter')
    const [[, dados]] = (await eventos()).filter((e) => e[0] === 'confirmar')
    igual(dados, { tipo_pessoa: 'j', razao: 'PADARIA CENTRAL', sexo: '', cpf_cnpj: '11222333000181', codigo_pais: '55', fone: '11987654321' })
    // the full form continues with the answers
    await pagina.locator('[data-formulario-pessoa]').waitFor()
    mesmo(await pagina.locator('[data-campo=nome]').inputValue(), 'PADARIA CENTRAL')
    mesmo(await pagina.locator('[data-telefone] [data-fone]').first().inputValue(), '(11) 98765-4321')
    await pagina.screenshot({ path: `${PASTA}/rapido-para-formulario.png` })
  },

  async 'quick registration: Escape on the phone leaves; "Não" finishes with no document'({ pagina, abrir, eventos }) {
    await abrir('?c=rapido&termo=Ana Lima')
    await pagina.locator('[data-cadastro-rapido]').waitFor()
    await ate(() => pagina.evaluate(() => document.activeElement?.hasAttribute('data-campo-rapido')))
    await pagina.keyboard.press('Escape')
    await ateIgual(eventos, [['voltar']])
    await pagina.keyboard.type('11987654321')
    await pagina.keyboard.press('Enter')
    mesmo(await pagina.locator('[data-campo-rapido]').inputValue(), 'ANA LIMA')
    await pagina.keyboard.press('Enter')
    await pagina.keyboard.press('n')
    await pagina.screenshot({ path: `${PASTA}/rapido-documento.png` })
    await pagina.keyboard.press('n')
    const [[, dados]] = (await eventos()).filter((e) => e[0] === 'confirmar')
    igual(dados, { tipo_pessoa: 'f', razao: 'ANA LIMA', sexo: 'N', cpf_cnpj: '', codigo_pais: '55', fone: '11987654321' })
  },
}
