// The installation wizard of a terminal never registered: the installer signs in with
// the back office, picks the company, names the terminal, checks its choices and
// registers it, already released.
import { LoaderCircle } from 'lucide-react'
import { useEffect, useRef, useState, type ReactNode } from 'react'
import { textoDoErro } from '../../dados/sql'
import { acesso } from '../../dados/sync'
import { configuracaoPdvService, gruposDeFlags, registroParaSalvar, type RegistroPdv, SecaoAtacarejo, SecaoComportamento, SecaoDocumentos, SecaoOperacao } from '../../shell/configuracaoPdv'
import { useTraducao } from '../../shell/i18n'
import { logger } from '../../shell/logger'
import { Check, Minus } from 'lucide-react'
import { Button, Input, Label, SearchableSelect, juntarClasses, toast } from '../../shell/ui'
import { erpAuth, type EmpresaParaEscolha } from '../erpAuth'
import { documentosDoPdv, escolhasPadraoPdv, novoPdvPadrao, rotuloEmpresa, type ListasPdv, type RegistroNovoPdv } from './escolhas'
import { registroPdv } from './registroPdv'

export const passosInstalacao = ['credenciais', 'empresa', 'nome', 'operacao', 'comportamento', 'atacado', 'expedicao', 'documentos', 'resumo'] as const
export type PassoInstalacao = (typeof passosInstalacao)[number]

const positivo = (v: unknown) => Number(v) > 0
const CAMPOS = 'input:not([disabled]), button[role=combobox]:not([disabled]), button[role=radio]:not([disabled]), button[role=switch]:not([disabled])'

/** The first failing check of a step, as a translation key; null when the step may go on. */
export function validarPassoInstalacao(
  passo: PassoInstalacao,
  e: { usuario: string; senha: string; empresaId: number | null; nome: string; registro: RegistroNovoPdv | null },
): string | null {
  if (passo === 'credenciais') return e.usuario.trim() && e.senha ? null : 'instalacao.erroCredenciais'
  if (passo === 'empresa') return e.empresaId ? null : 'instalacao.erroEmpresa'
  if (passo === 'nome') return e.nome.trim() ? null : 'instalacao.erroNome'
  if (passo === 'operacao') {
    const r = e.registro ?? ({} as Partial<RegistroNovoPdv>)
    if (!positivo(r.produtos_armazenamento_id)) return 'instalacao.erroArmazem'
    if (!(r.tabelas ?? []).some((t) => t.permissao)) return 'instalacao.erroTabelas'
    if (!positivo(r.tabela_preco_id)) return 'instalacao.erroTabela'
    if (!positivo(r.canal_venda_id)) return 'instalacao.erroCanal'
    if (!positivo(r.conta_corrente_id)) return 'instalacao.erroConta'
  }
  return null
}

function descricao(lista: { id: number; descricao?: string | null }[], id: unknown): string {
  if (id === null || id === undefined || id === '') return '—'
  return lista.find((l) => Number(l.id) === Number(id))?.descricao ?? '#' + String(id)
}

function Caixa({ titulo, linhas }: { titulo: string; linhas: [string, ReactNode][] }) {
  return (
    <section className="rounded-lg border p-3">
      <h3 className="mb-2 text-sm font-semibold">{titulo}</h3>
      <dl className="grid grid-cols-[max-content_1fr] gap-x-4 gap-y-1 text-sm">
        {linhas.map(([rotulo, valor]) => (
          <div key={rotulo} className="contents">
            <dt className="text-muted-foreground">{rotulo}</dt>
            <dd className="min-w-0 break-words">{valor}</dd>
          </div>
        ))}
      </dl>
    </section>
  )
}

function CaixaDeFlags({ titulo, flags, registro, largo }: { titulo: string; flags: string[]; registro: RegistroNovoPdv; largo?: boolean }) {
  const { t } = useTraducao()
  return (
    <section className="rounded-lg border p-3" data-testid={'resumo-flags-' + flags.length}>
      <h3 className="mb-2 text-sm font-semibold">{titulo}</h3>
      <ul className={juntarClasses('grid gap-x-4 gap-y-1 text-sm', largo && 'sm:grid-cols-2')}>
        {flags.map((f) => (
          <li key={f} className="flex items-center gap-2" data-flag={f} data-ligada={registro[f] === true ? '1' : '0'}>
            {registro[f] === true ? <Check className="size-4 shrink-0 text-emerald-600" /> : <Minus className="size-4 shrink-0 text-muted-foreground" />}
            <span className="min-w-0">{t('configuracaoPdv.flag.' + f)}</span>
          </li>
        ))}
      </ul>
    </section>
  )
}

export function AssistenteInstalacao({ aoConcluir }: { aoConcluir: () => unknown }) {
  const { t } = useTraducao()
  const [passo, setPasso] = useState<PassoInstalacao>('credenciais')
  const [ocupado, setOcupado] = useState(false)
  const [mensagem, setMensagem] = useState<string | null>(null)
  const [usuario, setUsuario] = useState('')
  const [senha, setSenha] = useState('')
  const [empresas, setEmpresas] = useState<EmpresaParaEscolha[]>([])
  const [empresaId, setEmpresaId] = useState<number | null>(null)
  const [nome, setNome] = useState('')
  const [registro, setRegistro] = useState<RegistroNovoPdv | null>(null)
  const [listas, setListas] = useState<ListasPdv | null>(null)
  const corpo = useRef<HTMLDivElement>(null)
  const aoMudar = (muda: (r: RegistroPdv) => RegistroPdv) => setRegistro((r) => (r ? (muda(r as RegistroPdv) as RegistroNovoPdv) : r))

  const primeiroCampo = () => corpo.current?.querySelector<HTMLElement>(CAMPOS)
  const indice = passosInstalacao.indexOf(passo)
  const ultimo = indice === passosInstalacao.length - 1

  // A step without a field (the summary) gives the focus to its button, so Enter goes on there too.
  const botaoProximo = useRef<HTMLButtonElement>(null)
  useEffect(() => {
    ;(primeiroCampo() ?? botaoProximo.current)?.focus()
  }, [passo])

  async function preparar(empresa: number) {
    const l = await configuracaoPdvService.listas(empresa)
    setListas(l)
    if (registro) return
    const base = { ...novoPdvPadrao(empresa), documentos: documentosDoPdv(l.modelo_documento, erpAuth.paisDaEmpresa()) }
    setRegistro(escolhasPadraoPdv(base, l, erpAuth.padroesDaEmpresa()))
  }

  async function concluir() {
    if (!registro) return
    const { documentos, tabelas, ...configuracao } = registroParaSalvar({ ...registro, apelido: nome.trim() })
    await registroPdv.registrarLiberado({ apelido: nome.trim(), configuracao, documentos: documentos ?? [], tabelas: tabelas ?? [] })
    toast.success(t('instalacao.registrado'))
    // The users arrive with the access batch: fetch it now, so someone can sign in
    // without a restart.
    await acesso.sincronizar().catch((e) => void logger.boot('instalacao/acesso', e))
    await aoConcluir()
  }

  // A second Enter while a step is still on its way (the sign-in, the registration) is
  // dropped, as the disabled button drops a second click.
  const emCurso = useRef(false)
  async function proximo() {
    if (emCurso.current) return
    const erro = validarPassoInstalacao(passo, { usuario, senha, empresaId, nome, registro })
    if (erro) {
      setMensagem(t(erro))
      primeiroCampo()?.focus()
      return
    }
    emCurso.current = true
    setOcupado(true)
    setMensagem(null)
    try {
      if (passo === 'credenciais') {
        const r = await erpAuth.autenticarInstalacao(usuario.trim(), senha)
        if (r.tipo === 'escolherEmpresa') {
          setEmpresas(r.empresas)
          setPasso('empresa')
        } else {
          const e = erpAuth.empresaDoToken()
          if (!e) throw new Error(t('instalacao.erroSemEmpresa'))
          setEmpresaId(e)
          await preparar(e)
          setPasso('nome')
        }
      } else if (passo === 'empresa') {
        await erpAuth.autenticarInstalacao(usuario.trim(), senha, empresaId)
        await preparar(empresaId!)
        setPasso('nome')
      } else if (ultimo) {
        await concluir()
      } else {
        setPasso(passosInstalacao[indice + 1])
      }
    } catch (e) {
      setMensagem(textoDoErro(e, t('instalacao.falhaCadastro')))
    } finally {
      emCurso.current = false
      setOcupado(false)
    }
  }

  function voltar() {
    setMensagem(null)
    if (indice > 0) setPasso(passosInstalacao[indice - 1])
  }

  const aoEnter = (e: React.KeyboardEvent) => {
    if (e.key === 'Enter' && !e.defaultPrevented) {
      e.preventDefault()
      void proximo()
    }
  }

  // On the choice steps Enter goes on from any field, as on the text steps; Space still
  // toggles a switch and opens a list. An open list and the buttons keep their own Enter.
  const enterAvanca = (e: React.KeyboardEvent) => {
    if (e.key !== 'Enter' || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey || passo === 'credenciais') return
    const alvo = e.target as HTMLElement
    if (!corpo.current?.contains(alvo) || alvo.getAttribute('aria-expanded') === 'true' || alvo.tagName === 'TEXTAREA') return
    if (alvo.tagName === 'BUTTON' && !alvo.matches('[role=combobox], [role=switch], [role=radio], [role=checkbox]')) return
    e.preventDefault()
    e.stopPropagation()
    void proximo()
  }

  let conteudo: ReactNode = null
  if (passo === 'credenciais') {
    conteudo = (
      <div className="flex flex-col gap-3">
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="inst-usuario">{t('instalacao.usuario')}</Label>
          <Input id="inst-usuario" value={usuario} onChange={(e) => setUsuario(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && (e.preventDefault(), document.getElementById('inst-senha')?.focus())} />
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor="inst-senha">{t('instalacao.senha')}</Label>
          <Input id="inst-senha" type="password" value={senha} onChange={(e) => setSenha(e.target.value)} onKeyDown={aoEnter} />
        </div>
      </div>
    )
  } else if (passo === 'empresa') {
    conteudo = (
      <div className="flex flex-col gap-1.5">
        <Label>{t('instalacao.campoEmpresa')}</Label>
        <SearchableSelect
          options={empresas.map((e) => ({ value: String(e.empresa_id), label: rotuloEmpresa(e) }))}
          value={empresaId ? String(empresaId) : ''}
          onValueChange={(v) => setEmpresaId(Number(v) || null)}
          placeholder={t('instalacao.selecioneEmpresa')}
          searchPlaceholder={t('instalacao.buscarEmpresa')}
        />
      </div>
    )
  } else if (passo === 'nome') {
    conteudo = (
      <div className="flex flex-col gap-1.5">
        <Label htmlFor="inst-nome">{t('instalacao.nomeTerminal')}</Label>
        <Input id="inst-nome" placeholder={t('instalacao.nomeExemplo')} value={nome} onChange={(e) => setNome(e.target.value.toUpperCase())} onKeyDown={aoEnter} />
        <p className="text-xs text-muted-foreground">{t('instalacao.nomeDica')}</p>
      </div>
    )
  } else if (registro && listas && passo !== 'resumo') {
    const props = { registro: registro as RegistroPdv, aoMudar, listas }
    conteudo =
      passo === 'operacao' ? (
        <SecaoOperacao {...props} novoTerminal />
      ) : passo === 'comportamento' ? (
        <SecaoComportamento {...props} mostrar="comportamento" />
      ) : passo === 'atacado' ? (
        <SecaoAtacarejo {...props} />
      ) : passo === 'expedicao' ? (
        gruposDeFlags(registro).expedicao.length ? <SecaoComportamento {...props} mostrar="expedicao" /> : <p className="text-sm text-muted-foreground">{t('instalacao.semExpedicao')}</p>
      ) : (
        <SecaoDocumentos {...props} />
      )
  } else if (passo === 'resumo' && registro && listas) {
    const permitidas = registro.tabelas.filter((x) => x.permissao).map((x) => descricao(listas.tabela_preco, x.tabela_id))
    const ativos = registro.documentos.filter((d) => d.ativo || d.modelo_documento_id === 3).map((d) => d.n_modelo)
    const empresa = empresas.find((e) => e.empresa_id === empresaId)
    const grupos = gruposDeFlags(registro)
    const tipoAtacarejo = String(registro.tipo_acima_de ?? '').toUpperCase()
    conteudo = (
      <div className="flex flex-col gap-3" data-testid="resumo-instalacao">
        <Caixa
          titulo={t('instalacao.empresa')}
          linhas={[
            [t('instalacao.campoEmpresa'), empresa ? rotuloEmpresa(empresa) : '#' + String(empresaId)],
            [t('instalacao.nomeTerminal'), nome.trim().toUpperCase()],
          ]}
        />
        <Caixa
          titulo={t('configuracaoPdv.operacao')}
          linhas={[
            [t('configuracaoPdv.layout'), registro.layout === 'balcao' ? t('configuracaoPdv.balcao') : t('configuracaoPdv.frenteDeCaixa')],
            [t('instalacao.armazem'), descricao(listas.produto_armazenamento, registro.produtos_armazenamento_id)],
            [t('instalacao.tabela'), descricao(listas.tabela_preco, registro.tabela_preco_id)],
            [t('instalacao.tabelas'), permitidas.join(', ') || '—'],
            [t('instalacao.canal'), descricao(listas.canal_venda, registro.canal_venda_id)],
            [t('instalacao.conta'), descricao(listas.conta_corrente, registro.conta_corrente_id)],
          ]}
        />
        <CaixaDeFlags titulo={t('configuracaoPdv.comportamento')} flags={grupos.comportamento} registro={registro} largo />
        {grupos.expedicao.length ? <CaixaDeFlags titulo={t('configuracaoPdv.expedicao')} flags={grupos.expedicao} registro={registro} /> : null}
        <Caixa
          titulo={t('configuracaoPdv.atacarejo')}
          linhas={
            tipoAtacarejo === 'P' || tipoAtacarejo === 'Q'
              ? [
                  [t('configuracaoPdv.condicao'), tipoAtacarejo === 'P' ? t('configuracaoPdv.acimaValor') : t('configuracaoPdv.acimaQuantidade')],
                  [tipoAtacarejo === 'P' ? t('configuracaoPdv.valorMinimo') : t('configuracaoPdv.quantidadeMinima'), String(registro.acima_de ?? 0)],
                  [t('configuracaoPdv.tabelaAplicada'), descricao(listas.tabela_preco, registro.tabela_acima_de)],
                ]
              : [[t('configuracaoPdv.condicao'), t('configuracaoPdv.semCondicao')]]
          }
        />
        <Caixa titulo={t('instalacao.documentos')} linhas={[[t('instalacao.modelos'), ativos.join(', ')]]} />
        <p className="text-sm text-muted-foreground">{t('instalacao.aoConcluir')}</p>
      </div>
    )
  } else {
    conteudo = <p className="text-sm text-muted-foreground">{t('instalacao.padroes')}</p>
  }

  const telaCheia = indice > 0
  return (
    <div
      data-testid="assistente-instalacao"
      data-passo={passo}
      className={juntarClasses('flex flex-col gap-4', telaCheia && 'fixed inset-0 z-40 overflow-auto bg-background p-10')}
    >
      <div className={juntarClasses('mx-auto flex w-full flex-col gap-4', telaCheia ? 'max-w-2xl' : '')}>
        <header className="flex flex-col gap-1">
          <span className="text-xs font-medium tracking-wide text-muted-foreground uppercase">{t('instalacao.titulo')}</span>
          <h2 className="text-xl font-semibold">{t('instalacao.' + passo)}</h2>
          <span className="text-xs text-muted-foreground" data-testid="passo-de">
            {t('instalacao.passo', { n: indice + 1, total: passosInstalacao.length })}
          </span>
          <div className="mt-1 grid grid-cols-9 gap-1" aria-hidden>
            {passosInstalacao.map((p, i) => (
              <div key={p} className={juntarClasses('h-1.5 rounded-full', i <= indice ? 'bg-primary' : 'bg-muted')} />
            ))}
          </div>
        </header>
        <div ref={corpo} onKeyDownCapture={enterAvanca}>
          {conteudo}
        </div>
        {mensagem && (
          <p role="alert" data-testid="mensagem-instalacao" className="rounded-md border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive">
            {mensagem}
          </p>
        )}
        <footer className="flex justify-between gap-3">
          <Button variant="outline" onClick={voltar} disabled={ocupado || indice === 0} data-testid="voltar">
            {t('instalacao.voltar')}
          </Button>
          <Button ref={botaoProximo} onClick={() => void proximo()} disabled={ocupado} data-testid="proximo">
            {ocupado && <LoaderCircle className="size-4 animate-spin" />}
            {ultimo ? t('instalacao.concluir') : t('instalacao.proximo')}
          </Button>
        </footer>
      </div>
    </div>
  )
}
