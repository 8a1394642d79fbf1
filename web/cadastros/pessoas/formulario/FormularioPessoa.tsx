// The one screen on which a person of the back office is created or edited: header,
// identification block, photo, tabs, notes and footer. F6 saves and F7 leaves, only while
// nothing is open above the form. The back office owns the record; nothing is written
// to the local database.
import { History, Loader2, NotebookPen, Search, UserRound, X } from 'lucide-react'
import { lazy, Suspense, useEffect, useLayoutEffect, useMemo, useRef, useState, type ComponentType, type ReactNode } from 'react'
import { mascararDocumentoDigitado, somenteDigitos } from '../../../shell/documentos'
import { formatarDataHora } from '../../../shell/datas'
import { useTraducao } from '../../../shell/i18n'
import { useCurrency } from '../../../shell/useCurrency'
import { DialogoAuditoria } from '../../../shell/listas'
import {
  Badge,
  Button,
  CampoData,
  ConfirmDialog,
  ImageUploadField,
  Input,
  juntarClasses,
  Kbd,
  Label,
  marcaFocoInicial,
  overlayAberto,
  overlayAcimaDe,
  SearchableSelect,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  toast,
  useTeclaConcluir,
  type Opcao,
} from '../../../shell/ui'
import { CampoTextoAssistido } from '../../../shell/listas'
import { BandeiraPais } from '../campos/BandeiraPais'
import { UppercaseInput } from '../campos/UppercaseInput'
import { useDdis } from '../campos/useDdis'
import { useRegrasPais } from '../campos/useRegrasPais'
import type { ItemDaLista } from '../campos/ListaComCriacao'
import { garantirServicoImagens } from '../enderecosExternos'
import {
  chavesDeMensagem,
  codigoPaisDoFormulario,
  consultaOferecida,
  consultarDocumento,
  contribuinteForcado,
  corpoDaPessoa,
  formularioDoRegistro,
  formularioNovo,
  ID_CONSUMIDOR,
  idDoPais,
  tipoPeloDocumento,
  validarFormularioPessoa,
  type ContextoPessoa,
  type DadosFormularioPessoa,
  type Foto,
  type Nota,
  type SituacaoPessoa,
  type TipoRelacao,
} from '../formulario'
import { codigoPaisPorTipo, codigosPais, regrasDocumento } from '../pais'
import { dominiosParaguai, opcoesDoDominio, type DominioParaguai } from '../paraguai'
import { pessoasService, type TipoOpcao } from '../pessoasService'
import { textoInscricao } from '../regrasPessoa'
import { AbasPessoa, arquivoNovoVazio, arquivoPendente, type ArquivoNovo, type IdAba } from './AbasPessoa'

// The customer profile's charts load when the profile is first opened, not with the form.
const PerfilClientePainel = lazy(() => import('../perfil/PerfilClientePainel').then((m) => ({ default: m.PerfilClientePainel })))

export interface FormularioPessoaProps {
  onBack: () => void
  onCreated: (nome: string, id?: number | string) => void
  editPersonId?: number | null
  abrirHistorico?: boolean
  /** The customer history, given by the person screen: a form opened from a picker inside a sale has none. */
  Historico?: ComponentType<{ pessoaId: number; pessoaNome: string; onClose: () => void }>
  fromOpportunity?: boolean
  valoresIniciais?: Partial<DadosFormularioPessoa>
  tiposPermitidos?: TipoRelacao[]
  titulo?: string
}

const textoDoFalha = (e: unknown, padrao: string) => {
  const o = (e ?? {}) as Record<string, unknown>
  return (typeof o.msg === 'string' && o.msg) || (e instanceof Error && e.message) || padrao
}

function Campo({ rotulo, children, className, htmlFor }: { rotulo: string; children: ReactNode; className?: string; htmlFor?: string }) {
  return (
    <div className={juntarClasses('flex min-w-0 flex-col gap-1.5', className)}>
      <Label htmlFor={htmlFor} className="truncate">
        {rotulo}
      </Label>
      {children}
    </div>
  )
}

const marcado = (m: boolean) => (m ? 'border-destructive ring-1 ring-destructive' : '')

export function FormularioPessoa({ onBack, onCreated, editPersonId = null, abrirHistorico = false, Historico, valoresIniciais, tiposPermitidos = ['cliente'], titulo }: FormularioPessoaProps) {
  const { t } = useTraducao()
  const moeda = useCurrency()
  const regrasPais = useRegrasPais()
  const { paises, opcoesDdi } = useDdis()
  const id = editPersonId ?? null
  const somenteLeitura = id === ID_CONSUMIDOR
  const raiz = useRef<HTMLDivElement>(null)

  const [dados, setDados] = useState<DadosFormularioPessoa>(() => formularioNovo(valoresIniciais, tiposPermitidos))
  const [situacao, setSituacao] = useState<SituacaoPessoa | null>(null)
  const [notas, setNotas] = useState<Nota[]>([])
  const [tempos, setTempos] = useState<{ criado: string | null; atualizado: string | null }>({ criado: null, atualizado: null })
  const [imagens, setImagens] = useState<Foto[]>([])
  const [carregando, setCarregando] = useState(id !== null)
  const [salvando, setSalvando] = useState(false)
  const [consultando, setConsultando] = useState(false)
  const [marcas, setMarcas] = useState<Set<string>>(new Set())
  const [aba, setAba] = useState<IdAba>('contato')
  const [listas, setListas] = useState<Record<string, ItemDaLista[]>>({})
  const [dominios, setDominios] = useState<DominioParaguai[]>([])
  const [notasAbertas, setNotasAbertas] = useState(false)
  const [auditoria, setAuditoria] = useState(false)
  const [historico, setHistorico] = useState(false)
  const [perfilAberto, setPerfilAberto] = useState(false)
  // kept mounted once opened, so that closing it still plays its way out
  const [perfilJaAberto, setPerfilJaAberto] = useState(false)
  if (perfilAberto && !perfilJaAberto) setPerfilJaAberto(true)
  const [remocao, setRemocao] = useState<{ tipo: string; confirmar: () => void } | null>(null)
  const [novoArquivo, setNovoArquivo] = useState<ArquivoNovo>(arquivoNovoVazio)
  const tipoDoDocumentoFeito = useRef(false)

  const ctx: ContextoPessoa = { id, modoParaguai: regrasPais.ehParaguai, paisDaEmpresa: regrasPais.pais, paises }
  const codigoPais = codigoPaisDoFormulario(dados, paises)
  const regras = regrasDocumento(dados as unknown as Record<string, unknown>, dados.tipo_pessoa, regrasPais.pais, paises)
  const forcado = contribuinteForcado(dados, ctx)
  const tipo = dados.tipo_pessoa.toLowerCase()
  const nomeDoCampo = regras.ehPessoaFisica ? t('pessoas.formulario.nome') : t('pessoas.formulario.razaoSocial')

  useEffect(() => {
    garantirServicoImagens()
    let vivo = true
    void pessoasService.listasDoCadastro().then((l) => vivo && setListas(l as Record<string, ItemDaLista[]>))
    if (regrasPais.ehParaguai) void dominiosParaguai().then((d) => vivo && setDominios(d))
    return () => {
      vivo = false
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the lists and the country's domains are read once, when the form opens
  }, [])

  useEffect(() => {
    if (id === null) return
    let vivo = true
    setCarregando(true)
    pessoasService
      .obter<Record<string, unknown>>(id)
      .then((r) => {
        if (!vivo) return
        const carregado = formularioDoRegistro(r)
        setDados(carregado.dados)
        setSituacao(carregado.situacao)
        setNotas(carregado.notas)
        setTempos({ criado: carregado.criadoEm, atualizado: carregado.atualizadoEm })
        setImagens(carregado.imagens)
        if (carregado.notas.length) setNotasAbertas(true)
        if (abrirHistorico) setHistorico(true)
        setCarregando(false)
      })
      .catch((e) => {
        if (!vivo) return
        toast.error(textoDoFalha(e, t('pessoas.formulario.erroAoCarregar')))
        onBack()
      })
    return () => {
      vivo = false
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps -- one read per person, with the handlers and flags the form was opened with
  }, [id])

  // the document country by default, once the country list has arrived
  useEffect(() => {
    if (carregando || dados.pais_id !== null || !paises.length) return
    const codigo = id !== null ? codigoPaisDoFormulario(dados, paises) : codigoPaisPorTipo(dados.tipo_pessoa, regrasPais.pais)
    const paisId = idDoPais(paises, codigo)
    if (paisId !== null) setDados((d) => ({ ...d, pais_id: paisId }))
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the other fields as they stand when the list arrives: editing them does not choose the country again
  }, [carregando, paises, dados.pais_id])

  // the type from the document, once per loaded person
  useEffect(() => {
    if (carregando || id === null || tipoDoDocumentoFeito.current) return
    tipoDoDocumentoFeito.current = true
    aplicarTipoDoDocumento()
    // eslint-disable-next-line react-hooks/exhaustive-deps -- once per loaded person, with the document as it was loaded
  }, [carregando])

  useEffect(() => {
    if (carregando) return
    setTimeout(() => raiz.current?.querySelector<HTMLElement>(`[${marcaFocoInicial}]`)?.focus(), 0)
  }, [carregando])

  const aplicarTipoDoDocumento = () =>
    setDados((d) => {
      if (codigoPaisDoFormulario(d, paises) !== codigosPais.BRASIL || !d.cpf_cnpj) return d
      const novo = tipoPeloDocumento(d.cpf_cnpj)
      return novo && novo !== d.tipo_pessoa ? { ...d, tipo_pessoa: novo } : d
    })

  const tirarMarca = (...nomes: string[]) =>
    setMarcas((m) => {
      if (!nomes.some((n) => m.has(n))) return m
      const c = new Set(m)
      nomes.forEach((n) => c.delete(n))
      return c
    })

  const mostrar = (mensagem: string) => toast.error(chavesDeMensagem.has(mensagem) ? t(mensagem) : mensagem)

  const salvar = async () => {
    if (somenteLeitura || salvando || carregando) return
    const r = validarFormularioPessoa(dados, { ...ctx, arquivoPendente: arquivoPendente(novoArquivo) })
    setMarcas(r.marcas)
    if (!r.ok) {
      if (r.mensagem) mostrar(r.mensagem)
      if (r.aba) setAba(r.aba)
      return
    }
    setSalvando(true)
    try {
      const corpo = corpoDaPessoa(r.dados, { ...ctx, imagens, lead: situacao?.lead })
      let novoId: number | string | null | undefined = id ?? undefined
      if (id !== null) {
        await pessoasService.atualizar(id, corpo)
        toast.success(t('pessoas.formulario.atualizada'))
      } else {
        novoId = (await pessoasService.criar(corpo)) ?? undefined
        toast.success(t('pessoas.formulario.cadastrado'))
      }
      onCreated(r.dados.razao.trim(), novoId ?? undefined)
    } catch (e) {
      toast.error(textoDoFalha(e, t('pessoas.formulario.erroAoSalvar')))
    } finally {
      setSalvando(false)
    }
  }

  const escopo = titulo ? raiz : undefined
  useTeclaConcluir(() => void salvar(), { ativo: !salvando && !carregando && !somenteLeitura, ...(escopo ? { escopo } : {}) })
  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      if (e.key !== 'F7') return
      const el = raiz.current
      if (titulo ? !el || overlayAcimaDe(el) : overlayAberto()) return
      e.preventDefault()
      onBack()
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [onBack, titulo])

  const consultar = async () => {
    if (consultando) return
    setConsultando(true)
    try {
      const r = await consultarDocumento(dados, ctx, (doc) => pessoasService.porDocumento(doc))
      if (r.tipo === 'erro') toast.error(r.mensagem)
      else if (r.tipo === 'ok') {
        setDados((atual) => r.mesclar(atual))
        if (r.aviso) toast.warning(r.aviso)
        else toast.success(t('pessoas.formulario.documentoCarregado'))
      }
    } finally {
      setConsultando(false)
    }
  }

  const criarOpcao = async (tipoOpcao: TipoOpcao, lista: string, descricao: string) => {
    const r = await pessoasService.criarOpcao(tipoOpcao, descricao)
    if (r.id !== null) setListas((l) => ({ ...l, [lista]: r.lista as ItemDaLista[] }))
    return r.id
  }

  const escolherTipo = (novo: string) => {
    tirarMarca('tipo_pessoa')
    setDados((d) => {
      const c = { ...d, tipo_pessoa: novo }
      if (id === null) {
        const paisId = idDoPais(paises, codigoPaisPorTipo(novo, regrasPais.pais))
        if (paisId !== null) c.pais_id = paisId
      }
      return c
    })
  }

  const opcoesPais: Opcao[] = useMemo(
    () => paises.map((p) => ({ value: String(p.id), label: String(p.pais ?? ''), searchText: String(p.codigo_pais), icon: <BandeiraPais iso2={p.iso2} /> })),
    [paises],
  )
  const fotoAtiva = imagens.find((f) => f.ativo)
  const documentoMostrado = codigoPais === codigosPais.BRASIL ? (tipo === 'e' ? somenteDigitos(dados.cpf_cnpj) : mascararDocumentoDigitado(tipo === 'f' ? somenteDigitos(dados.cpf_cnpj).slice(0, 11) : dados.cpf_cnpj)) : dados.cpf_cnpj
  const inscricao = tipo !== 'f' ? textoInscricao(dados.dados_tela) : null

  if (carregando)
    return (
      <div className="flex h-full items-center justify-center gap-2 text-muted-foreground">
        <Loader2 className="size-5 animate-spin" /> {t('pessoas.formulario.carregando')}
      </div>
    )

  return (
    <div ref={raiz} className="relative flex h-full min-h-0 flex-col" data-formulario-pessoa="">
      <header className="flex flex-wrap items-center gap-3 border-b px-4 py-2">
        {titulo && <h2 className="text-lg font-semibold">{titulo}</h2>}
        {id !== null && situacao && (
          <Badge variant={situacao.ativo ? 'default' : 'secondary'} data-situacao="">
            {situacao.ativo ? t('pessoas.ativo') : t('pessoas.inativo')}
          </Badge>
        )}
        {somenteLeitura && <p className="text-sm text-amber-700">{t('pessoas.consumidorSomenteLeitura')}</p>}
        {tiposPermitidos.length > 1 &&
          tiposPermitidos.map((rel) => (
            <label key={rel} className={juntarClasses('flex items-center gap-2 text-sm', marcas.has('tipo_cliente') && 'text-destructive')}>
              <Switch checked={dados[rel]} onCheckedChange={(v) => setDados((d) => ({ ...d, [rel]: v }))} />
              {rel === 'cliente' ? t('pessoas.cliente') : t('pessoas.fornecedor')}
            </label>
          ))}
        {id !== null && (
          <div className="ml-auto flex gap-2">
            <Button type="button" variant="outline" size="sm" title={t('pessoas.formulario.perfilDoCliente')} onClick={() => setPerfilAberto(true)} data-botao-perfil="">
              <UserRound className="size-4" /> {t('pessoas.formulario.perfil')}
            </Button>
            {Historico && (
              <Button type="button" variant="outline" size="sm" onClick={() => setHistorico(true)}>
                <History className="size-4" /> {t('pessoas.formulario.historico')}
              </Button>
            )}
            <Button type="button" variant={notasAbertas ? 'default' : 'outline'} size="sm" onClick={() => setNotasAbertas((a) => !a)} data-botao-notas="">
              <NotebookPen className="size-4" /> {t('pessoas.formulario.notas')}
              {notas.length > 0 && <Badge variant="secondary">{notas.length}</Badge>}
            </Button>
          </div>
        )}
      </header>

      <div className={juntarClasses('min-h-0 flex-1 overflow-y-auto px-4 py-3', titulo && 'max-h-[calc(90vh-9rem)]')}>
        <fieldset disabled={somenteLeitura} className="flex flex-col gap-4">
          <div className="flex gap-4">
            <div className="flex min-w-0 flex-1 flex-col gap-3">
              {/* nine tracks on a wide screen; the first (Tipo) and the last (Sexo) hold their longest value ("Jurídica", "Não informado") */}
              <div className="grid grid-cols-2 gap-3 md:grid-cols-4 xl:grid-cols-[minmax(7rem,1fr)_repeat(7,minmax(0,1fr))_minmax(9.5rem,1fr)]">
                <Campo rotulo={t('pessoas.formulario.tipo')}>
                  <Select value={dados.tipo_pessoa || undefined} onValueChange={escolherTipo}>
                    <SelectTrigger className={marcado(marcas.has('tipo_pessoa'))} data-campo="tipo">
                      <SelectValue placeholder={t('pessoas.formulario.tipo')} />
                    </SelectTrigger>
                    <SelectContent>
                      <SelectItem value="f">{t('pessoas.formulario.fisica')}</SelectItem>
                      <SelectItem value="j">{t('pessoas.formulario.juridica')}</SelectItem>
                      {tipo === 'e' && <SelectItem value="e">{t('pessoas.formulario.estrangeiro')}</SelectItem>}
                    </SelectContent>
                  </Select>
                </Campo>
                <Campo rotulo={t('pessoas.formulario.paisDoDocumento')} className="xl:col-span-2">
                  <div className={juntarClasses('rounded-md', marcado(marcas.has('pais_id')))}>
                    <SearchableSelect
                      options={opcoesPais}
                      value={dados.pais_id === null ? '' : String(dados.pais_id)}
                      onValueChange={(v) => {
                        tirarMarca('pais_id')
                        setDados((d) => ({ ...d, pais_id: v === '' ? null : Number(v) }))
                      }}
                      placeholder={t('pessoas.formulario.paisPlaceholder')}
                      searchPlaceholder={t('pessoas.formulario.paisBusca')}
                    />
                  </div>
                </Campo>
                <Campo rotulo={regras.documentoLabel} htmlFor="pessoa-documento" className="xl:col-span-2">
                  <div className="relative">
                    <Input
                      id="pessoa-documento"
                      {...{ [marcaFocoInicial]: '' }}
                      value={documentoMostrado}
                      inputMode={codigoPais === codigosPais.BRASIL ? 'numeric' : undefined}
                      className={consultaOferecida(dados, ctx) ? 'pr-9' : ''}
                      onChange={(e) => setDados((d) => ({ ...d, cpf_cnpj: codigoPais === codigosPais.BRASIL ? somenteDigitos(e.target.value).slice(0, 14) : e.target.value }))}
                      onBlur={aplicarTipoDoDocumento}
                    />
                    {consultaOferecida(dados, ctx) && (
                      <button
                        type="button"
                        className="absolute right-1 top-1/2 -translate-y-1/2 rounded p-1 hover:bg-accent disabled:opacity-50"
                        title={t('pessoas.formulario.consultarDocumento')}
                        disabled={consultando}
                        onClick={() => void consultar()}
                        data-consultar-documento=""
                      >
                        {consultando ? <Loader2 className="size-4 animate-spin" /> : <Search className="size-4" />}
                      </button>
                    )}
                  </div>
                </Campo>
                {regrasPais.ehParaguai && (
                  <Campo rotulo={t('pessoas.formulario.natureza')}>
                    <div className={juntarClasses('rounded-md', marcado(marcas.has('py_natureza')))}>
                      <SearchableSelect
                        options={opcoesDoDominio(dominios, 'tipo_receptor')}
                        value={dados.dados_py?.natureza?.codigo ?? ''}
                        placeholder={t('pessoas.formulario.selecionar')}
                        onValueChange={(v) =>
                          setDados((d) => ({ ...d, dados_py: { ...d.dados_py, natureza: v ? { codigo: v } : null, ...(v === '1' ? { documento: null } : {}) } }))
                        }
                      />
                    </div>
                  </Campo>
                )}
                {regrasPais.ehParaguai && dados.dados_py?.natureza?.codigo && dados.dados_py.natureza.codigo !== '1' && (
                  <Campo rotulo={t('pessoas.formulario.tipoDeDocumento')}>
                    <div className={juntarClasses('rounded-md', marcado(marcas.has('py_documento_tipo')))}>
                      <SearchableSelect
                        options={opcoesDoDominio(dominios, 'doc_identidade_receptor')}
                        value={dados.dados_py?.documento?.tipo ?? ''}
                        placeholder={t('pessoas.formulario.selecionar')}
                        onValueChange={(v) => setDados((d) => ({ ...d, dados_py: { ...d.dados_py, documento: v ? { tipo: v } : null } }))}
                      />
                    </div>
                  </Campo>
                )}
                {regras.temSegundoDocumento && (
                  <Campo rotulo={regras.segundoDocumentoLabel ?? ''}>
                    <Input
                      className={marcado(marcas.has('insc_isento'))}
                      value={String((tipo === 'f' ? dados.dados_brasil.identidade : dados.dados_brasil.insc_estadual) ?? '')}
                      onChange={(e) => setDados((d) => ({ ...d, dados_brasil: { ...d.dados_brasil, [tipo === 'f' ? 'identidade' : 'insc_estadual']: e.target.value } }))}
                    />
                    {inscricao && <p className="rounded border bg-muted/50 px-2 py-1 text-xs">{inscricao}</p>}
                  </Campo>
                )}
                <Campo rotulo={tipo === 'j' ? t('pessoas.formulario.fundacao') : t('pessoas.formulario.nascimento')} className="xl:col-span-2">
                  <CampoData value={dados.nascimento_fundacao} mostrarIdade={tipo !== 'j'} onChange={(v) => setDados((d) => ({ ...d, nascimento_fundacao: v }))} />
                </Campo>
                {tipo === 'f' && (
                  <Campo rotulo={t('pessoas.formulario.sexo')}>
                    <Select value={dados.sexo} onValueChange={(v) => setDados((d) => ({ ...d, sexo: v as DadosFormularioPessoa['sexo'] }))}>
                      <SelectTrigger data-campo="sexo">
                        <SelectValue placeholder={t('pessoas.formulario.selecione')} />
                      </SelectTrigger>
                      <SelectContent>
                        <SelectItem value="M">{t('pessoas.formulario.masculino')}</SelectItem>
                        <SelectItem value="F">{t('pessoas.formulario.feminino')}</SelectItem>
                        <SelectItem value="none">{t('pessoas.formulario.naoInformado')}</SelectItem>
                      </SelectContent>
                    </Select>
                  </Campo>
                )}
              </div>
              <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
                <Campo rotulo={nomeDoCampo + ' *'} className="col-span-2">
                  <UppercaseInput
                    value={dados.razao}
                    placeholder={t('pessoas.formulario.nomePlaceholder', { nome: nomeDoCampo })}
                    className={marcado(marcas.has('razao') || marcas.has('razao_sobrenome'))}
                    data-campo="nome"
                    onChange={(e) => {
                      tirarMarca('razao')
                      const v = e.target.value
                      setDados((d) => ({ ...d, razao: v }))
                    }}
                  />
                </Campo>
                {tipo === 'f' ? (
                  <>
                    <Campo rotulo={t('pessoas.formulario.apelido')}>
                      <UppercaseInput value={dados.apelido} onChange={(e) => setDados((d) => ({ ...d, apelido: e.target.value }))} />
                    </Campo>
                    <Campo rotulo={t('pessoas.formulario.cnh')}>
                      <Input value={dados.cnh} placeholder={t('pessoas.formulario.cnhPlaceholder')} inputMode="numeric" onChange={(e) => setDados((d) => ({ ...d, cnh: somenteDigitos(e.target.value).slice(0, 11) }))} />
                    </Campo>
                  </>
                ) : (
                  <Campo rotulo={t('pessoas.formulario.fantasia')} className="col-span-2">
                    <UppercaseInput value={dados.fantasia} onChange={(e) => setDados((d) => ({ ...d, fantasia: e.target.value }))} />
                  </Campo>
                )}
              </div>
              {(tipo === 'f' || id !== null) && (
                <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
                  {tipo === 'f' && (
                    <Campo rotulo={t('pessoas.formulario.nomeDaMae')} className="col-span-2">
                      <UppercaseInput value={dados.nome_mae} onChange={(e) => setDados((d) => ({ ...d, nome_mae: e.target.value }))} />
                    </Campo>
                  )}
                  {id !== null && (
                    <Campo rotulo={t('pessoas.formulario.limiteDeCredito')}>
                      <p className="flex h-9 items-center rounded-md border bg-muted/40 px-3 text-sm" data-limite-credito="">
                        {moeda.formatCurrency((situacao?.limitecredito as string) ?? '0') || moeda.formatCurrency('0')}
                      </p>
                    </Campo>
                  )}
                </div>
              )}
            </div>
            <div className="w-32 shrink-0" data-foto="">
              <ImageUploadField
                formato="avatar"
                currentUrl={fotoAtiva?.url ?? null}
                onUploaded={(r) =>
                  setImagens((fotos) => {
                    const i = fotos.findIndex((f) => f.ativo)
                    const arquivo_id = (r.id ?? r.arquivo_id ?? null) as Foto['arquivo_id']
                    if (i >= 0) return fotos.map((f, j) => (j === i ? { ...f, arquivo_id, url: r.url } : f))
                    return [...fotos, { id: null, ativo: true, arquivo_id, url: r.url }]
                  })
                }
                onRemove={() =>
                  setImagens((fotos) => {
                    const i = fotos.findIndex((f) => f.ativo)
                    if (i < 0) return fotos
                    return fotos[i].id !== null ? fotos.map((f, j) => (j === i ? { ...f, ativo: false } : f)) : fotos.filter((_, j) => j !== i)
                  })
                }
              />
            </div>
          </div>

          <AbasPessoa
            dados={dados}
            mudar={setDados}
            marcas={marcas}
            aba={aba}
            setAba={setAba}
            listas={listas}
            criarOpcao={criarOpcao}
            paises={paises}
            opcoesDdi={opcoesDdi}
            modoParaguai={regrasPais.ehParaguai}
            codigoPais={codigoPais}
            forcado={forcado}
            situacao={situacao}
            pedirRemocao={(tipoRotulo, confirmar) => setRemocao({ tipo: tipoRotulo, confirmar })}
            novoArquivo={novoArquivo}
            setNovoArquivo={setNovoArquivo}
          />
        </fieldset>
      </div>

      <footer className="flex flex-wrap items-center gap-3 border-t px-4 py-2 text-sm">
        {id !== null && (
          <p className="text-muted-foreground">
            {tempos.criado ? t('pessoas.formulario.criadoEm', { data: formatarDataHora(tempos.criado) }) : ''}
            {tempos.atualizado ? t('pessoas.formulario.atualizadoEm', { data: formatarDataHora(tempos.atualizado) }) : ''}
          </p>
        )}
        <div className="ml-auto flex gap-2">
          {id !== null && (
            <Button type="button" variant="outline" onClick={() => setAuditoria(true)}>
              {' ' + t('pessoas.auditoria')}
            </Button>
          )}
          <Button type="button" variant="outline" onClick={onBack} data-botao-fechar="">
            {t('pessoas.formulario.fechar')} <Kbd>F7</Kbd>
          </Button>
          <Button type="button" disabled={salvando || somenteLeitura} onClick={() => void salvar()} data-botao-salvar="">
            {salvando && <Loader2 className="size-4 animate-spin" />}
            {t('pessoas.formulario.salvar')} <Kbd>F6</Kbd>
          </Button>
        </div>
      </footer>

      {notasAbertas && id !== null && <PainelNotas pessoaId={id} notas={notas} setNotas={setNotas} fechar={() => setNotasAbertas(false)} />}

      <ConfirmDialog
        aberta={remocao !== null}
        titulo={t('pessoas.formulario.confirmarRemocao')}
        descricao={t('pessoas.formulario.removerSalvo', { tipo: remocao?.tipo ?? '' })}
        perigoso
        aoResponder={(sim) => {
          if (sim) remocao?.confirmar()
          setRemocao(null)
        }}
      />
      {id !== null && (
        <DialogoAuditoria
          aberto={auditoria}
          aoFechar={() => setAuditoria(false)}
          titulo={`${t('pessoas.auditoria')} - #${id}`}
          carregar={async () => (await pessoasService.auditoria(id)) as never[]}
        />
      )}
      {perfilJaAberto && (
        <Suspense fallback={null}>
          <PerfilClientePainel pessoaId={perfilAberto ? id : null} onClose={() => setPerfilAberto(false)} />
        </Suspense>
      )}
      {historico && id !== null && Historico ? <Historico pessoaId={id} pessoaNome={dados.razao.trim()} onClose={() => setHistorico(false)} /> : null}
    </div>
  )
}

function PainelNotas({ pessoaId, notas, setNotas, fechar }: { pessoaId: number; notas: Nota[]; setNotas: (f: (n: Nota[]) => Nota[]) => void; fechar: () => void }) {
  const { t } = useTraducao()
  const [editando, setEditando] = useState(false)
  const [texto, setTexto] = useState('')
  const [gravando, setGravando] = useState(false)
  const registrar = async () => {
    if (!texto.trim()) {
      toast.error(t('pessoas.formulario.notaVazia'))
      return
    }
    setGravando(true)
    try {
      const novoId = await pessoasService.adicionarObservacao(pessoaId, texto)
      setNotas((n) => [...n, { mensagem: texto.trim(), datacriacao: new Date().toISOString(), id: novoId ?? null }])
      setEditando(false)
      setTexto('')
      toast.success(t('pessoas.formulario.notaAdicionada'))
    } catch (e) {
      toast.error(textoDoFalha(e, t('pessoas.formulario.erroAoSalvarNota')))
    } finally {
      setGravando(false)
    }
  }
  return (
    <aside className="absolute bottom-14 right-0 top-12 z-10 flex w-80 flex-col border-l bg-background shadow-lg" data-painel-notas="">
      <div className="flex items-center justify-between border-b px-3 py-2">
        <h3 className="font-semibold">
          {t('pessoas.formulario.notas')} <Badge variant="secondary">{notas.length}</Badge>
        </h3>
        <Button type="button" variant="ghost" size="icon" title={t('pessoas.formulario.fechar')} onClick={fechar}>
          <X className="size-4" />
        </Button>
      </div>
      <div className="flex-1 space-y-2 overflow-y-auto p-3">
        {notas.length === 0 && <p className="text-sm text-muted-foreground">{t('pessoas.formulario.nenhumaNota')}</p>}
        {notas.map((n, i) => (
          <div key={String(n.id ?? 'n' + i)} className="rounded-md border p-2 text-sm">
            <p className="whitespace-pre-wrap">{n.mensagem}</p>
            <p className="mt-1 text-xs text-muted-foreground">
              {n.datacriacao ? formatarDataHora(n.datacriacao) : ''}
              {n.usuario ? ' • ' + n.usuario : ''}
            </p>
          </div>
        ))}
      </div>
      <div className="border-t p-3">
        {editando ? (
          <div className="flex flex-col gap-2">
            <CampoTextoAssistido value={texto} onChange={setTexto} placeholder={t('pessoas.formulario.notaPlaceholder')} showSubmit={false} rows={2} expandedRows={4} />
            <div className="flex justify-end gap-2">
              <Button
                type="button"
                variant="outline"
                size="sm"
                onClick={() => {
                  setEditando(false)
                  setTexto('')
                }}
              >
                {t('pessoas.formulario.cancelar')}
              </Button>
              <Button type="button" size="sm" disabled={!texto.trim() || gravando} onClick={() => void registrar()}>
                {t('pessoas.formulario.registrar')}
              </Button>
            </div>
          </div>
        ) : (
          <Button type="button" variant="outline" size="sm" className="w-full" onClick={() => setEditando(true)}>
            {t('pessoas.formulario.adicionarNota')}
          </Button>
        )}
      </div>
    </aside>
  )
}
