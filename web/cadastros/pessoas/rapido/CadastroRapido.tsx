// The quick registration of a customer at the counter: phone, name, sex and, when asked
// for, the document, one large question at a time and all from the keyboard. Nothing is
// sent here: the answers become the first values of the full person form.
import { ArrowLeft, Check } from 'lucide-react'
import { useLayoutEffect, useRef, useState, type KeyboardEvent, type MutableRefObject } from 'react'
import { useSyncExternalStore } from 'react'
import { empresaStore } from '../../../dados/empresa'
import { mascararDocumentoDigitado, mascararTelefoneDigitado, somenteDigitos } from '../../../shell/documentos'
import { useTraducao } from '../../../shell/i18n'
import { Button, Input, juntarClasses, Kbd, marcaFocoInicial, SearchableSelect, type Opcao } from '../../../shell/ui'
import { BandeiraPais } from '../campos/BandeiraPais'
import { UppercaseInput } from '../campos/UppercaseInput'
import { useDdis } from '../campos/useDdis'
import { codigosPais, paisEhParaguai, regrasDocumento } from '../pais'
import { dadosIniciaisRapido, erroDoPasso, numeroDoPasso, passoAnterior, passoDeRetomada, proximoPasso, resultadoRapido, TOTAL_DE_PASSOS, type DadosRapido, type PassoRapido } from './rapido'

export interface CadastroRapidoProps {
  termoInicial?: string
  retomar?: DadosRapido
  onConfirmar: (dados: DadosRapido) => void
  onVoltar: () => void
  /** Filled with the sequence's back action, for a dialog that takes the Escape key before the sequence sees it. */
  voltarRef?: MutableRefObject<(() => void) | null>
}

const paisDaEmpresa = () => empresaStore.atual()?.pais ?? ''

export function CadastroRapido({ termoInicial = '', retomar, onConfirmar, onVoltar, voltarRef }: CadastroRapidoProps) {
  const { t } = useTraducao()
  const pais = useSyncExternalStore(empresaStore.subscribe, paisDaEmpresa, paisDaEmpresa)
  const paraguai = paisEhParaguai(pais)
  const { opcoesDdi } = useDdis()
  const endereco = { enderecos: [{ pais: paraguai ? 'PARAGUAY' : 'BRASIL', principal: true }] }
  const fisica = regrasDocumento(endereco, 'f', pais)
  const juridica = regrasDocumento(endereco, 'j', pais)
  const modoBrasil = fisica.codigoPais === codigosPais.BRASIL
  const documentoOu = t('pessoas.rapido.documentoOu', { fisica: fisica.documentoLabel, juridica: juridica.documentoLabel })

  const [dados, setDados] = useState<DadosRapido>(() => retomar ?? dadosIniciaisRapido(termoInicial, paraguai ? '595' : '55', modoBrasil))
  const [passo, setPasso] = useState<PassoRapido>(() => (retomar ? passoDeRetomada(retomar) : 'telefone'))
  const [erro, setErro] = useState<string | null>(null)
  const raiz = useRef<HTMLDivElement>(null)

  // Focus moves in the same frame as the step, so keys typed right after an answer are not lost.
  useLayoutEffect(() => {
    const el = raiz.current
    if (!el) return
    if (passo === 'perguntaDocumento' || passo === 'sexo') el.querySelector<HTMLElement>('[data-opcao-rapido]')?.focus()
    else {
      const campo = el.querySelector<HTMLInputElement>('[data-campo-rapido]')
      campo?.focus()
      const fim = campo?.value.length ?? 0
      campo?.setSelectionRange?.(fim, fim)
    }
  }, [passo])

  const mudar = (campos: Partial<DadosRapido>) => {
    setErro(null)
    setDados((d) => ({ ...d, ...campos }))
  }
  const terminar = (d: DadosRapido) => onConfirmar(resultadoRapido(d, modoBrasil))
  const continuar = (resposta?: boolean) => {
    const e = erroDoPasso(passo, dados, modoBrasil)
    if (e) {
      setErro(t(e.chave, { documento: documentoOu }))
      return
    }
    const proximo = proximoPasso(passo, resposta)
    setErro(null)
    if (proximo) setPasso(proximo)
    else terminar(passo === 'perguntaDocumento' ? { ...dados, cpf_cnpj: '' } : dados)
  }
  const voltar = () => {
    setErro(null)
    const anterior = passoAnterior(passo)
    if (anterior) setPasso(anterior)
    else onVoltar()
  }
  if (voltarRef) voltarRef.current = voltar
  const escolherSexo = (sexo: string) => {
    setDados((d) => ({ ...d, sexo }))
    setErro(null)
    setPasso('perguntaDocumento')
  }

  const aoTeclar = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.defaultPrevented) return
    const alvo = e.target as HTMLElement
    if (e.key === 'Escape') {
      e.preventDefault()
      e.stopPropagation()
      voltar()
      return
    }
    if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      const opcoes = Array.from(raiz.current?.querySelectorAll<HTMLElement>('[data-opcao-rapido]') ?? [])
      const i = opcoes.indexOf(alvo)
      if (i >= 0) {
        e.preventDefault()
        opcoes[e.key === 'ArrowLeft' ? Math.max(0, i - 1) : Math.min(opcoes.length - 1, i + 1)]?.focus()
      }
      return
    }
    const letra = e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey ? e.key.toUpperCase() : ''
    if (passo === 'sexo' && ['M', 'F', 'N'].includes(letra)) {
      e.preventDefault()
      escolherSexo(letra)
      return
    }
    if (passo === 'perguntaDocumento' && (letra === 'S' || letra === 'N')) {
      e.preventDefault()
      continuar(letra === 'S')
      return
    }
    if (e.key === 'Enter' && passo !== 'sexo' && passo !== 'perguntaDocumento' && alvo.tagName !== 'BUTTON' && alvo.getAttribute('role') !== 'combobox') {
      e.preventDefault()
      continuar()
    }
  }

  const ddiOpcoes: Opcao[] = opcoesDdi.length
    ? opcoesDdi
    : [{ value: dados.codigo_pais, label: '+' + dados.codigo_pais, icon: <BandeiraPais iso2={dados.codigo_pais === '55' ? 'br' : dados.codigo_pais === '595' ? 'py' : ''} /> }]
  const perguntas: Record<PassoRapido, string> = {
    telefone: t('pessoas.rapido.perguntaTelefone'),
    nome: t('pessoas.rapido.perguntaNome'),
    sexo: t('pessoas.rapido.perguntaSexo'),
    perguntaDocumento: t('pessoas.rapido.perguntaDocumento', { documento: fisica.documentoLabel }),
    documento: t('pessoas.rapido.informeDocumento', { documento: documentoOu }),
  }
  const dica = passo === 'telefone' ? t('pessoas.rapido.dicaTelefone') : passo === 'perguntaDocumento' ? t('pessoas.rapido.dicaDocumento') : null
  const rotuloSexo = (s: string) => (s === 'M' ? t('pessoas.rapido.masculino') : s === 'F' ? t('pessoas.rapido.feminino') : s === 'N' ? t('pessoas.rapido.naoInformar') : '')
  const segmentos = [
    { rotulo: t('pessoas.rapido.telefone'), valor: '+' + dados.codigo_pais + ' ' + (dados.fone ? mascararTelefoneDigitado(dados.fone, dados.codigo_pais) : '—') },
    { rotulo: t('pessoas.rapido.nome'), valor: dados.razao.trim() },
    { rotulo: t('pessoas.rapido.sexo'), valor: rotuloSexo(dados.sexo) },
    { rotulo: fisica.documentoLabel, valor: '' },
  ]
  const atual = numeroDoPasso[passo]

  return (
    <div ref={raiz} className="mx-auto flex w-full max-w-2xl flex-col gap-6 p-6" onKeyDown={aoTeclar} data-cadastro-rapido="">
      <div role="progressbar" aria-label={t('pessoas.rapido.passo', { atual, total: TOTAL_DE_PASSOS })} aria-valuenow={atual} aria-valuemin={1} aria-valuemax={TOTAL_DE_PASSOS} className="grid grid-cols-4 gap-2">
        {segmentos.map((s, i) => {
          const n = i + 1
          const feito = n < atual
          return (
            <div key={i} className="flex min-w-0 flex-col gap-1">
              <div className={juntarClasses('h-1.5 rounded-full', n === atual ? 'bg-primary' : feito ? 'bg-primary/50' : 'bg-muted')} />
              <p className={juntarClasses('flex items-center gap-1 truncate text-xs', n === atual ? 'font-semibold' : 'text-muted-foreground')}>
                {feito && <Check className="size-3" />}
                {s.rotulo}
              </p>
              {feito && s.valor && <p className="truncate text-xs text-muted-foreground">{s.valor}</p>}
            </div>
          )
        })}
      </div>

      <h2 className="text-2xl font-semibold" data-pergunta-rapido="">
        {perguntas[passo]}
      </h2>

      {passo === 'telefone' && (
        <div className="flex gap-2">
          <div className="w-32 shrink-0">
            <SearchableSelect options={ddiOpcoes} value={dados.codigo_pais} onValueChange={(v) => mudar({ codigo_pais: v })} searchPlaceholder={t('pessoas.rapido.buscarPais')} />
          </div>
          <Input
            className="h-12 text-xl"
            data-campo-rapido=""
            {...{ [marcaFocoInicial]: '' }}
            inputMode="numeric"
            placeholder={dados.codigo_pais === '55' ? '(00) 00000-0000' : undefined}
            value={mascararTelefoneDigitado(dados.fone, dados.codigo_pais)}
            onChange={(e) => mudar({ fone: somenteDigitos(e.target.value) })}
          />
        </div>
      )}
      {passo === 'nome' && <UppercaseInput className="h-12 text-xl" data-campo-rapido="" placeholder={t('pessoas.rapido.nomePlaceholder')} value={dados.razao} onChange={(e) => mudar({ razao: e.target.value })} />}
      {passo === 'sexo' && (
        <div className="flex gap-3">
          <OpcaoRapido rotulo={t('pessoas.rapido.masculino')} tecla="M" onClick={() => escolherSexo('M')} />
          <OpcaoRapido rotulo={t('pessoas.rapido.feminino')} tecla="F" onClick={() => escolherSexo('F')} />
          <OpcaoRapido rotulo={t('pessoas.rapido.naoInformar')} tecla="N" onClick={() => escolherSexo('N')} />
        </div>
      )}
      {passo === 'perguntaDocumento' && (
        <div className="flex gap-3">
          <OpcaoRapido rotulo={t('pessoas.rapido.sim')} tecla="S" onClick={() => continuar(true)} />
          <OpcaoRapido rotulo={t('pessoas.rapido.nao')} tecla="N" onClick={() => continuar(false)} />
        </div>
      )}
      {passo === 'documento' && (
        <Input
          className="h-12 text-xl"
          data-campo-rapido=""
          inputMode={modoBrasil ? 'numeric' : undefined}
          value={modoBrasil ? mascararDocumentoDigitado(dados.cpf_cnpj) : dados.cpf_cnpj}
          onChange={(e) => mudar({ cpf_cnpj: modoBrasil ? somenteDigitos(e.target.value).slice(0, 14) : e.target.value })}
        />
      )}

      <p className={juntarClasses('min-h-5 text-sm', erro ? 'text-destructive' : 'text-muted-foreground')} data-dica-rapido="">
        {erro ?? dica ?? ''}
      </p>

      <div className="flex justify-between">
        <Button type="button" variant="outline" onClick={voltar}>
          <ArrowLeft className="size-4" />
          {t('pessoas.rapido.voltar')}
        </Button>
        {passo !== 'sexo' && passo !== 'perguntaDocumento' && (
          <Button type="button" onClick={() => continuar()} data-continuar-rapido="">
            {t('pessoas.rapido.continuar')} <Kbd>Enter</Kbd>
          </Button>
        )}
      </div>
    </div>
  )
}

// Declared once, outside the sequence: a component made inside its render would be a new
// type on every render, so React would replace the focused button and the focus would drop.
function OpcaoRapido({ rotulo, tecla, onClick }: { rotulo: string; tecla: string; onClick: () => void }) {
  return (
    <Button type="button" variant="outline" className="h-20 min-w-40 flex-1 flex-col gap-1 text-lg" data-opcao-rapido="" onClick={onClick}>
      {rotulo}
      <Kbd>{tecla}</Kbd>
    </Button>
  )
}
