#include "fiscal/nfse/providers/xtrtecnologia_proprio.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao_internal.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/aspec_proprio.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarErro;
using detail::TPar;

namespace {

constexpr TPar<TTipoTributacaoRPS> kModalidadeXTR[] = {
    {"1", ttTribnoMun}, {"2", ttTribforaMun}, {"3", ttTribnoMunIsento}, {"4", ttTribforaMunIsento}};

// A whole number of the text as it stands; 0 when it is not one.
int64_t InteiroXTR(const std::string& texto) {
  return rtl::StrToInt64Def(rtl::Trim(texto), 0);
}

// The wall-clock time of an ISO 8601 text; 0 when it is none.
rtl::TDateTime DataXTR(const std::string& texto) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(rtl::Trim(texto), d) ? d : 0;
}

std::string Preencher(const std::string& digitos, size_t tamanho) {
  return digitos.size() >= tamanho ? digitos : std::string(tamanho - digitos.size(), '0') + digitos;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_XTRTecnologia::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  LinhasTxt().Clear();
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  int ano = 0, mes = 0, dia = 0;
  if (n.Competencia > 0) rtl::DecodeDate(n.Competencia, ano, mes, dia);

  rtl::TJson o = rtl::TJson::Object();
  o.Set("userid", Usuario);
  o.Set("token", Token);
  o.Set("id", 0);
  o.Set("nr_nota", 0);
  o.Set("ano", ano);
  o.Set("mes", mes);
  // One fixed Brazilian form, whatever the host's regional settings.
  o.Set("data_emissao",
        n.DataEmissao > 0 ? rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", n.DataEmissao) : "");
  o.Set("valor_nota", v.ValorServicos);
  o.Set("obs", n.OutrasInformacoes);
  o.Set("cod_issqn", rtl::OnlyNumber(n.Servico.ItemListaServico));
  o.Set("cod_cnae", n.Servico.CodigoCnae);
  o.Set("modalidade", Provider().TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
  o.Set("nrrps", InteiroXTR(n.IdentificacaoRps.Numero));
  o.Set("nrnotasub", "");
  o.Set("local", n.Servico.MunicipioPrestacaoServico);
  o.Set("nome_tomador", t.RazaoSocial);
  o.Set("tinscricao", t.IdentificacaoTomador.InscricaoMunicipal);
  o.Set("tcnpjcpf", t.IdentificacaoTomador.CpfCnpj);
  o.Set("tlogradouro", t.Endereco.Endereco);
  o.Set("tnumero", t.Endereco.Numero);
  o.Set("tcomplemento", t.Endereco.Complemento);
  o.Set("tbairro", t.Endereco.Bairro);
  o.Set("tcidade", t.Endereco.xMunicipio);
  o.Set("tuf", t.Endereco.UF);
  // The CEP's digits: a formatted "01310-100" is still the number 1310100.
  o.Set("tcep", InteiroXTR(rtl::OnlyNumber(t.Endereco.CEP)));
  o.Set("temail", t.Contato.Email);
  o.Set("tfone", t.Contato.Telefone);
  o.Set("valor_base", v.BaseCalculo);
  o.Set("valor_desc", v.DescontoCondicionado);
  o.Set("valor_desci", v.DescontoIncondicionado);
  o.Set("aliquota_iss", v.Aliquota);
  o.Set("valor_iss", v.ValorIss);
  o.Set("valor_outros", v.ValorDeducoes);
  o.Set("valor_inss", v.ValorInss);
  o.Set("valor_ir", v.ValorIr);
  o.Set("valor_pis", v.ValorPis);
  o.Set("valor_cofins", v.ValorCofins);
  o.Set("valor_csll", v.ValorCsll);
  o.Set("valor_materiais", 0);
  o.Set("codigo_obra", n.ConstrucaoCivil.CodigoObra);
  o.Set("nr_art", n.ConstrucaoCivil.Art);
  o.Set("motivo_canc", "");
  rtl::TJson itens = rtl::TJson::Array();
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    rtl::TJson item = rtl::TJson::Object();
    item.Set("item", i + 1);
    item.Set("descricao", it.Descricao);
    item.Set("valor_total", it.ValorTotal);
    item.Set("tributavel", it.Tributavel == snSim ? "S" : "N");
    itens.Add(item);
  }
  o.Set("itens", itens);
  LinhasTxt().Add(o.Dump());
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_XTRTecnologia::LerXml() {
  if (rtl::Trim(Arquivo()).empty()) throw ERUViNFSeException("Arquivo Json não carregado.");
  CarregarTabServicos();
  std::string texto = rtl::RemoveAccents(Arquivo());
  for (char& c : texto) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 32 && b != 8 && b != 10 && b != 13) || b > 126) c = ' ';
  }
  const rtl::TJson raiz = rtl::TJson::Parse(texto);
  // The kind is the wrapper object's name, not a word somewhere in the text.
  if (raiz.Has("DadosNfse")) {
    tpXML = txmlNFSe;
    NFSe().tpXML = tpXML;
    LerJsonNfse(raiz["DadosNfse"]);
  } else if (raiz.Has("DadosNota")) {
    tpXML = txmlRPS;
    NFSe().tpXML = tpXML;
    LerJsonRps(raiz["DadosNota"]);
  } else {
    return false;
  }
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return true;
}

void TNFSeR_XTRTecnologia::LerEndereco(const rtl::TJson& o, TEndereco& e) {
  LerEnderecoDadosNfse(*this, o["Endereco"], e);
}

void TNFSeR_XTRTecnologia::LerComum(const rtl::TJson& o) {
  TNFSe& n = NFSe();
  n.Servico.CodigoMunicipio = o.GetString("MunicipioPrestacao");
  n.OutrasInformacoes = ComQuebras(o.GetString("Observacoes"));
  const rtl::TJson valores = o["Valores"];
  if (valores.IsObject()) {
    TValores& v = n.Servico.Valores;
    v.IssRetido = o.GetString("IssRetido") == "N" ? stNormal : stRetencao;
    v.ValorServicos = valores.GetFloat("ValorServicos");
    v.ValorDeducoes = valores.GetFloat("ValorDeducoes");
    v.ValorPis = valores.GetFloat("ValorPis");
    v.ValorCofins = valores.GetFloat("ValorCofins");
    v.ValorInss = valores.GetFloat("ValorInss");
    v.ValorIr = valores.GetFloat("ValorIr");
    v.ValorCsll = valores.GetFloat("ValorCsll");
    v.OutrasRetencoes = valores.GetFloat("OutrasRetencoes");
    v.DescontoIncondicionado = valores.GetFloat("DescontoIncondicionado");
    v.DescontoCondicionado = valores.GetFloat("DescontoCondicionado");
    v.BaseCalculo = valores.GetFloat("BaseCalculo");
    v.Aliquota = valores.GetFloat("Aliquota");
    v.ValorIss = valores.GetFloat("ValorIss");
    v.ValorTotalTributos = valores.GetFloat("ValorTotalTributos");
    n.ValorCredito = valores.GetFloat("ValorCredito");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes +
                                            v.DescontoCondicionado + v.DescontoIncondicionado +
                                            v.ValorIssRetido);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
  const rtl::TJson tomador = o["Tomador"];
  if (tomador.IsObject()) {
    TDadosTomador& t = n.Tomador;
    t.RazaoSocial = tomador.GetString("RazaoSocial");
    t.NomeFantasia = tomador.GetString("NomeFantasia");
    LerEndereco(tomador, t.Endereco);
    const std::string doc = rtl::OnlyNumber(tomador.GetString("NrDocumento"));
    const std::string tipo = tomador.GetString("TipoPessoa");
    if (tipo == "J" || tipo == "2") {
      t.IdentificacaoTomador.CpfCnpj = Preencher(doc, 14);
      t.IdentificacaoTomador.Tipo = t.Endereco.CodigoMunicipio == n.Prestador.Endereco.CodigoMunicipio
                                        ? tpPJdoMunicipio
                                        : tpPJforaMunicipio;
    } else {
      t.IdentificacaoTomador.CpfCnpj = Preencher(doc, 11);
      t.IdentificacaoTomador.Tipo = tpPF;
    }
    const rtl::TJson contato = tomador["Contato"];
    t.Contato.Telefone = contato.GetString("Telefone");
    t.Contato.Email = contato.GetString("Email");
  }
  const rtl::TJson rps = o["Rps"];
  if (rps.IsObject()) {
    n.DataEmissaoRps = DataXTR(rps.GetString("DataEmissao"));
    n.IdentificacaoRps.Numero = rps.GetString("Numero");
    n.IdentificacaoRps.Serie = rps.GetString("Serie");
  }
  const rtl::TJson servicos = o["Servicos"];
  for (int i = 0; i < servicos.Count() && servicos.IsArray(); ++i) {
    const rtl::TJson s = servicos[static_cast<size_t>(i)];
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Unidade = s.GetString("Unidade");
    it.Descricao = ComQuebras(s.GetString("Descricao"));
    it.Quantidade = s.GetFloat("Quantidade");
    it.ValorUnitario = static_cast<double>(rtl::SimpleRoundTo(s.GetFloat("ValorUnitario"), -4));
    it.ValorTotal = it.ValorUnitario * it.Quantidade;
  }
}

void TNFSeR_XTRTecnologia::LerJsonNfse(const rtl::TJson& o) {
  TNFSe& n = NFSe();
  n.Numero = o.GetString("NumeroNfse");
  n.CodigoVerificacao = o.GetString("CodigoValidacao");
  n.Link = rtl::StringReplace(o.GetString("LinkNfse"), "&amp;", "&", rtl::rfReplaceAll);
  n.SeriePrestacao = o["Rps"].GetString("Serie");
  n.DataEmissao = DataXTR(o.GetString("DataEmissao"));
  n.Competencia = DataXTR(o.GetString("Competencia"));
  if (o.Has("Cancelamento")) {
    n.Situacao = static_cast<int>(InteiroXTR(o.GetString("SituacaoNfse")));
    if (n.Situacao == -8) n.SituacaoNfse = snNormal;
    if (n.Situacao == -2) {
      n.SituacaoNfse = snCancelado;
      n.MotivoCancelamento = o.GetString("Motivo");
    }
  }
  const rtl::TJson p = o["Prestador"];
  if (p.IsObject()) {
    n.Prestador.RazaoSocial = p.GetString("RazaoSocial");
    n.Prestador.NomeFantasia = p.GetString("NomeFantasia");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Preencher(rtl::OnlyNumber(p.GetString("Cnpj")), 14);
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = p.GetString("InscricaoMunicipal");
    LerEndereco(p, n.Prestador.Endereco);
    n.Prestador.Contato.Telefone = p["Contato"].GetString("Telefone");
    n.Prestador.Contato.Email = p["Contato"].GetString("Email");
  }
  LerComum(o);
}

void TNFSeR_XTRTecnologia::LerJsonRps(const rtl::TJson& o) {
  TNFSe& n = NFSe();
  n.NaturezaOperacao = StrToNaturezaOperacao(o.GetString("NaturezaOperacao"));
  const rtl::TJson a = o["Atividade"];
  n.Servico.CodigoTributacaoMunicipio = a.GetString("Codigo");
  n.Servico.CodigoCnae = a.GetString("CodigoCnae");
  n.Servico.ItemListaServico = a.GetString("CodigoLc116");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal =
      o["Prestador"].GetString("InscricaoMunicipal");
  LerComum(o);
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceXTRTecnologia::Chamar(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {}, {});
}

std::string TRUViNFSeXWebserviceXTRTecnologia::GerarNFSe(const std::string&,
                                                         const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceXTRTecnologia::ConsultarNFSePorRps(const std::string&,
                                                                   const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceXTRTecnologia::ConsultarNFSe(const std::string&,
                                                             const std::string& m) {
  return Chamar(m);
}
std::string TRUViNFSeXWebserviceXTRTecnologia::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m);
}

void TRUViNFSeXWebserviceXTRTecnologia::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  headers.AddHeader("Authorization", Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz);
}

std::string TRUViNFSeXWebserviceXTRTecnologia::TratarXmlRetornado(const std::string& aXML) {
  const std::string s = RemoverDeclaracaoXML(TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML));
  return rtl::StringReplace(s, "\"}\"}", "\"}}", rtl::rfReplaceAll);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderXTRTecnologia::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.DetalharServico = true;
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      g.FormatoArqRecibo = g.FormatoArqNota = tfaJson;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerChaveAcesso = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.ElementosSecretos = {"userid", "token"};
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::string TRUViNFSeProviderXTRTecnologia::TokenDoAmbiente() const {
  const TConfiguracoesNFSe& c = Owner().Configuracoes();
  const std::string teste = const_cast<TRUViNFSeProviderXTRTecnologia*>(this)
                                ->ConfigGeral()
                                .Params.ValorParametro("TokenHomologacao");
  if (c.WebServices().AmbienteCodigo() == 2 && !teste.empty()) return teste;
  return c.Geral().Emitente().WSChaveAcesso;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderXTRTecnologia::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_XTRTecnologia>(*this);
  w->SetNFSe(aNFSe);
  w->Token = TokenDoAmbiente();
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderXTRTecnologia::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_XTRTecnologia>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderXTRTecnologia::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceXTRTecnologia>(
      Owner(), metodo, URLObrigatoria(metodo) + fpPath_, fpMethod_, "application/json");
}

std::string TRUViNFSeProviderXTRTecnologia::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  return detail::TextoDoPar(kModalidadeXTR, t);
}
TTipoTributacaoRPS TRUViNFSeProviderXTRTecnologia::StrToTipoTributacaoRPS(bool& ok,
                                                                         const std::string& s) {
  return detail::ValorDoPar(ok, s, kModalidadeXTR);
}

void TRUViNFSeProviderXTRTecnologia::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                        TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  fpPath_.clear();
  fpMethod_ = "POST";
}

void TRUViNFSeProviderXTRTecnologia::LerMensagemErro(const rtl::TJson& o,
                                                     TNFSeWebserviceResponse& r) {
  const std::string mensagem = rtl::Trim(o.GetString("message"));
  if (!mensagem.empty() && !o.Has("DadosNfse"))
    AdicionarErro(r, mensagem, rtl::Trim(o.GetString("dados")));
}

void TRUViNFSeProviderXTRTecnologia::LerResposta(
    TNFSeWebserviceResponse& r, const std::function<void(const rtl::TJson&)>& ler) {
  if (r.ArquivoRetorno.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  try {
    const rtl::TJson o = rtl::TJson::Parse(r.ArquivoRetorno);
    LerMensagemErro(o, r);
    r.Sucesso = r.Erros.Count() == 0;
    if (r.Sucesso) ler(o);
  } catch (const rtl::Exception& e) {
    r.Sucesso = false;
    AdicionarErro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderXTRTecnologia::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerResposta(r, [&](const rtl::TJson& o) {
    const rtl::TJson d = o["DadosNfse"];
    if (!d.IsObject()) return;
    r.NumeroNota = d.GetString("Numero");
    const std::string mensagem = d.GetString("Mensagem");
    if (mensagem.find("AMBIENTE DE TESTE") != std::string::npos) {
      r.Sucesso = false;
      r.NumeroNota.clear();
      r.DescSituacao = "ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.";
      AdicionarErro(r, "X999", mensagem,
                    "ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM "
                    "PRODUÇÃO DO CNPJ DO EMISSOR");
    }
  });
}

void TRUViNFSeProviderXTRTecnologia::LerNotaConsultada(TNFSeWebserviceResponse& r,
                                                       const rtl::TJson& o) {
  const rtl::TJson d = o["DadosNfse"];
  if (!d.IsObject()) throw rtl::Exception("Resposta sem DadosNfse");
  r.NumeroNota = d.GetString("NumeroNfse");
  r.SerieNota = d["Rps"].GetString("Serie");
  r.Data = DataXTR(d.GetString("DataEmissao"));
  r.Link = rtl::StringReplace(d.GetString("LinkNfse"), "&amp;", "&", rtl::rfReplaceAll);
  r.Protocolo = d.GetString("CodigoValidacao");
  r.Situacao = d.GetString("SituacaoNfse");
  const std::string rps = d["Rps"].GetString("Numero");
  r.NumeroLote = rps;
  if (r.Situacao == "2") {
    r.DescSituacao = "Cancelada";
    r.DataCanc = DataXTR(d["Cancelamento"].GetString("Data"));
  } else {
    r.DescSituacao = "Normal";
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = !rps.empty() ? notas.FindByRps(rps) : notas.FindByNFSe(r.NumeroNota);
  SalvarArquivoNFSe(CarregarNFSeRetornada(nota, r.ArquivoRetorno));
}

void TRUViNFSeProviderXTRTecnologia::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  const std::string& rps = r.TNFSeConsultaNFSeporRpsResponse::NumeroRps;
  if (rps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  fpPath_ = "?NumeroRps=" + CodificarParteUrl(rps);
  r.ArquivoEnvio = fpPath_;
  fpMethod_ = "GET";
}

void TRUViNFSeProviderXTRTecnologia::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  LerResposta(r, [&](const rtl::TJson& o) { LerNotaConsultada(r, o); });
}

void TRUViNFSeProviderXTRTecnologia::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const std::string& numero = r.InfConsultaNFSe.NumeroIniNFSe;
  if (numero.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  fpPath_ = "?NumeroNfse=" + CodificarParteUrl(numero);
  r.ArquivoEnvio = fpPath_;
  fpMethod_ = "GET";
}

void TRUViNFSeProviderXTRTecnologia::TratarRetornoConsultaNFSePorNumero(
    TNFSeConsultaNFSeResponse& r) {
  LerResposta(r, [&](const rtl::TJson& o) {
    if (r.InfConsultaNFSe.tpRetorno == trXml) LerNotaConsultada(r, o);
  });
}

void TRUViNFSeProviderXTRTecnologia::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  rtl::TJson canc = rtl::TJson::Object();
  canc.Set("Motivo", c.MotCancelamento);
  rtl::TJson prest = rtl::TJson::Object();
  prest.Set("InscricaoMunicipal",
            InteiroXTR(rtl::OnlyNumber(Owner().Configuracoes().Geral().Emitente().InscMun)));
  rtl::TJson dados = rtl::TJson::Object();
  dados.Set("Numero", InteiroXTR(c.NumeroNFSe));
  dados.Set("Cancelamento", canc);
  dados.Set("Prestador", prest);
  rtl::TJson o = rtl::TJson::Object();
  o.Set("DadosNota", dados);
  r.ArquivoEnvio = o.Dump();
  fpPath_.clear();
  fpMethod_ = "POST";
}

void TRUViNFSeProviderXTRTecnologia::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerResposta(r, [&](const rtl::TJson& o) {
    const rtl::TJson d = o["DadosNfse"];
    if (!d.IsObject()) return;
    r.NumeroNota = d.GetString("Numero");
    r.DataCanc = DataXTR(d.GetString("DataCancelamento"));
  });
}

}  // namespace nfse
