#include "fiscal/nfse/national/nfsex_nacional_provider.h"

#include <cstdio>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/national/nfsex_nacional_gravar_xml.h"
#include "fiscal/nfse/national/nfsex_nacional_ler_xml.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/compression.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

std::string Json(const std::string& membro, const std::string& valor) {
  return "{\"" + membro + "\":\"" + valor + "\"}";
}

rtl::TDateTime DataIso(const std::string& texto) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(texto, d) ? d : 0;
}

// "DD-MM-YYYY" of the parameters answer.
rtl::TDateTime DataDiaMesAno(const std::string& t) {
  if (t.size() < 10) return 0;
  int d = 0, m = 0, a = 0;
  if (std::sscanf(t.c_str(), "%d-%d-%d", &d, &m, &a) != 3) return 0;
  rtl::TDateTime r = 0;
  return rtl::TryEncodeDate(a, m, d, r) ? r : 0;
}

// A request value put into the address: its letters and digits only, so that it stays one
// segment of the path (keys, identifiers and registrations have nothing else).
std::string Segmento(const std::string& valor) { return rtl::OnlyAlphaNum(valor); }

std::string Tres(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", n);
  return b;
}

}  // namespace

// ---- REST client ----------------------------------------------------------------------------

bool TRUViNFSeXWebservicePadraoNacional::EhJson(const std::string& texto) {
  const std::string t = rtl::Trim(texto);
  if (t.size() < 2) return false;
  return (t.front() == '{' && t.back() == '}') || (t.front() == '[' && t.back() == ']');
}

std::string TRUViNFSeXWebservicePadraoNacional::ErroNaoJson(const std::string& texto) {
  rtl::TJson j = rtl::TJson::Object();
  for (const char* m : {"tipoAmbiente", "versaoAplicativo", "dataHoraProcessamento", "idDps",
                        "chaveAcesso", "nfseXmlGZipB64"})
    j.Set(m, "");
  rtl::TJson erro = rtl::TJson::Object();
  erro.Set("mensagem", "");
  erro.Set("codigo", "E9999");
  erro.Set("descricao", texto);
  erro.Set("complemento", "");
  rtl::TJson erros = rtl::TJson::Array();
  erros.Add(erro);
  j.Set("erros", erros);
  return j.Dump();
}

std::string TRUViNFSeXWebservicePadraoNacional::TratarXmlRetornado(const std::string& aXML) {
  const std::string r = TRUViNFSeXWebserviceRest::TratarXmlRetornado(aXML);
  if (r.find("%PDF-") != std::string::npos) return r;
  // Bytes that are not UTF-8 are taken as the Windows code page the older systems answer in.
  const std::string texto = rtl::IsValidUTF8(r) ? r : rtl::Cp1252ToUtf8(r);
  if (EhJson(texto)) return texto;
  return ErroNaoJson(texto);
}

std::string TRUViNFSeXWebservicePadraoNacional::Enviar(const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", aMSG, TListaTextos{}, TListaTextos{});
}

#define QV_NACIONAL_METODO(Nome)                                                        \
  std::string TRUViNFSeXWebservicePadraoNacional::Nome(const std::string&,              \
                                                       const std::string& aMSG) {       \
    return Enviar(aMSG);                                                                \
  }
QV_NACIONAL_METODO(ConsultarNFSePorRps)
QV_NACIONAL_METODO(ConsultarNFSePorChave)
QV_NACIONAL_METODO(GerarNFSe)
QV_NACIONAL_METODO(EnviarEvento)
QV_NACIONAL_METODO(ConsultarEvento)
QV_NACIONAL_METODO(ConsultarDFe)
QV_NACIONAL_METODO(ConsultarParam)
QV_NACIONAL_METODO(ObterDANFSE)
#undef QV_NACIONAL_METODO

// ---- Configuration --------------------------------------------------------------------------

void TRUViNFSeProviderPadraoNacional::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  AplicarConfiguracaoNacional();
}

void TRUViNFSeProviderPadraoNacional::AplicarConfiguracaoNacional() {
  const std::string v = VersaoNFSeToStr(Owner().Configuracoes().Geral().Versao());
  TConfigGeral& g = ConfigGeral();
  g.Layout = loPadraoNacional;
  g.QuebradeLinha = "\\n";
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = false;
  g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap =
      tfaJson;
  TRUViNFSeXServicosDispobilizados& sd = g.ServicosDisponibilizados;
  sd = TRUViNFSeXServicosDispobilizados{};
  sd.EnviarUnitario = sd.ConsultarNfseChave = sd.ConsultarRps = sd.EnviarEvento =
      sd.ConsultarEvento = sd.ConsultarDFe = sd.ConsultarParam = sd.ObterDANFSE = true;
  g.Particularidades.AtendeReformaTributaria = true;

  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = v;
  ws.VersaoAtrib = v;
  ws.AtribVerLote = "versao";
  DefinirTodosNameSpaces(NFSeNacionalNamespace);

  TConfigMsgDados& m = ConfigMsgDados();
  m.UsarNumLoteConsLote = false;
  m.DadosCabecalho = MontarCabecalho("");
  m.XmlRps.InfElemento = "infDPS";
  m.XmlRps.DocElemento = "DPS";
  m.EnviarEvento.InfElemento = "infPedReg";
  m.EnviarEvento.DocElemento = "pedRegEvento";

  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().EnviarEvento = true;

  DefinirTodosSchemas("***");
  TConfigSchemas& s = ConfigSchemas();
  s.GerarNFSe = s.ConsultarNFSe = s.ConsultarNFSeRps = s.ConsultarEvento = "DPS_v" + v + ".xsd";
  s.EnviarEvento = "pedRegEvento_v" + v + ".xsd";
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderPadraoNacional::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_PadraoNacional>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderPadraoNacional::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_PadraoNacional>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderPadraoNacional::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) {
    if (ConfigGeral().Ambiente == dfe::taHomologacao)
      throw dfe::ERUViDFeException(
          "Não informado a URL de Homologação, favor entrar em contato com a Prefeitura ou "
          "Provedor.");
    throw dfe::ERUViDFeException(
        "Não informado a URL de Produção, favor entrar em contato com a Prefeitura ou "
        "Provedor.");
  }
  return std::make_unique<TRUViNFSeXWebservicePadraoNacional>(Owner(), metodo, url + path_,
                                                              method_, "application/json");
}

void TRUViNFSeProviderPadraoNacional::ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) {
  if (metodo == tmGerar || metodo == tmEnviarEvento)
    TRUViNFSeProviderProprio::ValidarMensagem(r, metodo);
}

std::string TRUViNFSeProviderPadraoNacional::CompactarDocumento(const std::string& texto) {
  return rtl::EncodeBase64(rtl::GZipCompress(texto, -1, rtl::TGZipCabecalho::Neutro));
}

std::string TRUViNFSeProviderPadraoNacional::TratarMsgEnvio(const std::string& msg,
                                                            TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  const std::string xml = SubstituirQuebraDeLinha(msg, "");
  const std::string b64 = CompactarDocumento(xml);
  method_ = "POST";
  if (metodo == tmGerar) {
    path_ = "/nfse";
    return Json("dpsXmlGZipB64", b64);
  }
  path_ = "/nfse/" + chave_ + "/eventos";
  return Json("pedidoRegistroEventoXmlGZipB64", b64);
}

// ---- Answers --------------------------------------------------------------------------------

void TRUViNFSeProviderPadraoNacional::Erro(TNFSeWebserviceResponse& r, const std::string& codigo,
                                           const std::string& descricao) {
  TNFSeEventoCollectionItem& e = r.Erros.New();
  e.Codigo = codigo;
  e.Descricao = descricao;
}

std::string TRUViNFSeProviderPadraoNacional::DescricaoEvento(TtpEvento tipo,
                                                             const std::string& versao) {
  if (versao != "1.00") {
    switch (tipo) {
      case teConfirmacaoTacita: return "Manifestação de NFS-e - Confirmação Tácita";
      case teAnulacaoRejeicao: return "Manifestação de NFS-e - Anulação da Rejeição";
      default: return tpEventoDescricao(tipo);
    }
  }
  switch (tipo) {
    case teCancelamentoSubstituicao: return "Cancelamento de NFS-e por Substituicao";
    case teAnaliseParaCancelamento:
      return "Solicitacao de Analise Fiscal para Cancelamento de NFS-e";
    case teConfirmacaoPrestador: return "Confirmação do Prestador";
    case teConfirmacaoTomador: return "Confirmação do Tomador";
    case teConfirmacaoIntermediario: return "Confirmação do Intermediário";
    case teConfirmacaoTacita: return "Confirmação Tácita";
    case teRejeicaoPrestador: return "Rejeição do Prestador";
    case teRejeicaoTomador: return "Rejeição do Tomador";
    case teRejeicaoIntermediario: return "Rejeição do Intermediário";
    case teAnulacaoRejeicao: return "Anulação da Rejeição";
    default: return tpEventoDescricao(tipo);
  }
}

std::string TRUViNFSeProviderPadraoNacional::TrocarEntidadesPorColchetes(const std::string& t) {
  std::string r = rtl::StringReplace(t, "&amp;lt;", "[", rtl::rfReplaceAll);
  r = rtl::StringReplace(r, "&amp;gt;", "]", rtl::rfReplaceAll);
  r = rtl::StringReplace(r, "&lt;", "[", rtl::rfReplaceAll);
  return rtl::StringReplace(r, "&gt;", "]", rtl::rfReplaceAll);
}

std::string TRUViNFSeProviderPadraoNacional::DecodificarDocumento(const std::string& texto,
                                                                  int vezesBase64) {
  std::string bytes = texto;
  for (int i = 0; i < vezesBase64; ++i) bytes = rtl::DecodeBase64(rtl::Trim(bytes));
  if (bytes.empty()) return "";
  return rtl::Decompress(bytes);
}

bool TRUViNFSeProviderPadraoNacional::LerJson(TNFSeWebserviceResponse& r, rtl::TJson& json) {
  if (r.ArquivoRetorno.empty()) {
    Erro(r, "X201", "WebService retornou um XML vazio.");
    return false;
  }
  try {
    json = rtl::TJson::Parse(r.ArquivoRetorno);
  } catch (const rtl::EJsonError& e) {
    Erro(r, "X999", std::string("Erro de Conexão: resposta não é um JSON válido: ") + e.what());
    return false;
  }
  if (!json.IsObject()) {
    Erro(r, "X999", "Erro de Conexão: resposta não é um objeto JSON");
    return false;
  }
  LerMensagensRetornoJson(json, r, "Erros");
  r.Sucesso = r.Erros.Count() == 0;
  return true;
}

void TRUViNFSeProviderPadraoNacional::LerMensagensRetornoJson(const rtl::TJson& json,
                                                              TNFSeWebserviceResponse& r,
                                                              const std::string& lista) {
  const auto ler = [&](const rtl::TJson& item, TNFSeEventoCollection& destino) {
    if (!item.IsObject()) return;
    std::string codigo = item.GetString("Codigo");
    if (!codigo.empty()) {
      TNFSeEventoCollectionItem& e = destino.New();
      e.Codigo = codigo;
      e.Descricao = item.GetString("Descricao");
      e.Correcao = item.GetString("Complemento");
      return;
    }
    codigo = item.GetString("codigo");
    if (codigo.empty()) return;
    TNFSeEventoCollectionItem& e = destino.New();
    e.Codigo = codigo;
    e.Descricao = item.GetString("descricao");
    e.Correcao = item.GetString("complemento");
  };
  LerListasMensagensJson(json, r, lista, ler);
}

void TRUViNFSeProviderPadraoNacional::LerListasMensagensJson(const rtl::TJson& json,
                                                             TNFSeWebserviceResponse& r,
                                                             const std::string& lista,
                                                             const TLerMensagemJson& ler) {
  const auto chave = [&](const std::string& nome, TNFSeEventoCollection& destino) {
    if (!json.Has(nome)) return;
    const rtl::TJson v = json[nome];
    if (v.IsArray())
      for (int i = 0; i < v.Count(); ++i) ler(v[static_cast<std::size_t>(i)], destino);
    else
      ler(v, destino);
  };
  chave(lista, r.Erros);
  if (lista != "erros") chave("erros", r.Erros);
  chave("erro", r.Erros);
  chave("Alertas", r.Alertas);
  chave("alertas", r.Alertas);
}

TNotaFiscal& TRUViNFSeProviderPadraoNacional::CarregarNotaRetornada(const std::string& documento) {
  const std::string modelo = TrocarEntidadesPorColchetes(documento);
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(modelo);
  const dfe::TRUViXmlNode* raiz = doc.Root();
  if (raiz == nullptr) throw ERUViNFSeException("Documento retornado vazio");
  const dfe::TRUViXmlNode* inf = raiz->Childrens().FindAnyNs("infNFSe");
  std::string nDPS;
  if (inf != nullptr)
    if (const dfe::TRUViXmlNode* dps = inf->Childrens().FindAnyNs("DPS"))
      if (const dfe::TRUViXmlNode* infDps = dps->Childrens().FindAnyNs("infDPS"))
        if (const dfe::TRUViXmlNode* n = infDps->Childrens().FindAnyNs("nDPS"))
          nDPS = rtl::Trim(n->Content());
  TNotaFiscal* nota = nDPS.empty() ? nullptr : Owner().NotasFiscais().FindByRps(nDPS);
  TNotaFiscal& carregada = CarregarNFSeRetornada(nota, raiz->OuterXml());
  // The model has the brackets; the kept document is the one the authority signed.
  carregada.SetXmlNfseSemLer(documento);
  SalvarArquivoNFSe(carregada);
  return carregada;
}

bool TRUViNFSeProviderPadraoNacional::ValidarQuantidade(TNFSeEmiteResponse& r) {
  const int n = Owner().NotasFiscais().Count();
  if (n < 1) Erro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    Erro(r, "X003",
         "Conjunto de DPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
             " DPS) excedido. Quantidade atual: " + std::to_string(n));
  return r.Erros.Count() == 0;
}

bool TRUViNFSeProviderPadraoNacional::AssinarDps(TmodoEnvio modo) {
  const TConfigAssinar& a = ConfigAssinar();
  return (a.Rps && (modo == meLoteAssincrono || modo == meLoteSincrono)) ||
         (a.RpsGerarNFSe && modo == meUnitario);
}

void TRUViNFSeProviderPadraoNacional::PrepararLoteCompactado(TNFSeEmiteResponse& r, int maximo) {
  r.MaxRps = maximo;
  if (!ValidarQuantidade(r)) return;
  std::string lote;
  GerarListaDps(r, AssinarDps(r.ModoEnvio), [&](TNotaFiscal& nota) {
    nota.XmlRps = CompactarDocumento(nota.XmlRps);
    lote += (lote.empty() ? "" : "\n") + nota.XmlRps;
    return std::string();
  });
  if (r.Erros.Count() == 0) r.ArquivoEnvio = lote;
}

std::string TRUViNFSeProviderPadraoNacional::GerarListaDps(
    TNFSeEmiteResponse& r, bool assinar, const std::function<std::string(TNotaFiscal&)>& tratar) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const TDocElement& e = ConfigMsgDados().XmlRps;
  std::string lote;
  for (int i = 0; i < notas.Count(); ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
    if (assinar) {
      try {
        nota.XmlRps = Owner().SSL().Assinar(nota.XmlRps, e.DocElemento, e.InfElemento, "", "", "",
                                            NomeAtributoId(), "");
      } catch (const rtl::Exception& x) {
        Erro(r, "X801", std::string("Erro ao Assinar: ") + x.what());
        return "";
      }
    }
    r.ArquivoEnvio = nota.XmlRps;
    SalvarArquivoRps(nota);
    lote += tratar ? tratar(nota) : nota.XmlRps;
  }
  return lote;
}

void TRUViNFSeProviderPadraoNacional::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (!ValidarQuantidade(r)) return;
  const TConfigAssinar& a = ConfigAssinar();
  const bool assinar =
      (a.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono)) ||
      (a.RpsGerarNFSe && (r.ModoEnvio == meAutomatico || r.ModoEnvio == meUnitario));
  const std::string lote = GerarListaDps(r, assinar, nullptr);
  if (r.Erros.Count() == 0) r.ArquivoEnvio = lote;
}

std::string TRUViNFSeProviderPadraoNacional::NameSpaceServico() {
  const TConfigWebServices& ws = ConfigWebServices();
  const bool homologacao = ConfigGeral().Ambiente == dfe::taHomologacao;
  const std::string ns = homologacao ? ws.Homologacao.NameSpace : ws.Producao.NameSpace;
  if (ns.empty())
    throw ERUViNFSeException(std::string("Namespace do serviço do provedor não informado no INI "
                                         "de serviços (") +
                             (homologacao ? "HomNameSpace" : "ProNameSpace") + ")");
  return ns;
}

void TRUViNFSeProviderPadraoNacional::NaoDisponivel(const std::string& passo) {
  throw ERUViNFSeException(passo + ": operação do provedor NFS-e não disponível nesta versão");
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataIso(j.GetString("dataHoraProcessamento"));
    r.idNota = j.GetString("idDPS");
    if (r.idNota.empty()) r.idNota = j.GetString("idDps");
    r.Link = j.GetString("chaveAcesso");
    const std::string t = j.GetString("nfseXmlGZipB64");
    if (t.empty() || t.find('<') != std::string::npos) return;
    const std::string documento = DecodificarDocumento(t);
    if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNotaFiscal& nota = CarregarNotaRetornada(documento);
    r.NumeroNota = nota.NFSe().infNFSe.nNFSe;
    r.Data = nota.NFSe().infNFSe.dhProc;
    r.ArquivoRetorno = documento;
    r.NomeArq = nota.NomeArq;
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

// ---- Queries by DPS and by key ----------------------------------------------------------------

void TRUViNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.idRps.empty()) return Erro(r, "X126", "Chave da DPS não informada.");
  path_ = "/dps/" + Segmento(r.idRps);
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  r.Data = DataIso(j.GetString("dataHoraProcessamento"));
  r.idNota = j.GetString("chaveAcesso");
}

void TRUViNFSeProviderPadraoNacional::PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  path_ = "/nfse/" + Segmento(r.InfConsultaNFSe.ChaveNFSe);
  r.Metodo = tmConsultarNFSePorChave;
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoConsultaNFSePorChave(
    TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  if (r.InfConsultaNFSe.tpRetorno == trPDF) {
    // Only a PDF is kept as one; anything else is the answer's messages.
    if (rtl::StartsStr("%PDF-", r.ArquivoRetorno)) {
      SalvarPDFNFSe(r.InfConsultaNFSe.ChaveNFSe, r.ArquivoRetorno);
      return;
    }
    rtl::TJson j;
    if (LerJson(r, j) && r.Erros.Count() == 0)
      Erro(r, "X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");
    return;
  }
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataIso(j.GetString("dataHoraProcessamento"));
    const std::string t = j.GetString("nfseXmlGZipB64");
    const std::string documento =
        t.find('<') != std::string::npos ? t : (t.empty() ? "" : DecodificarDocumento(t));
    if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
    CarregarNotaRetornada(documento);
    r.ArquivoRetorno = documento;
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

// ---- Events ---------------------------------------------------------------------------------

void TRUViNFSeProviderPadraoNacional::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  TpedRegEvento& e = r.InfEvento.pedRegEvento;
  if (e.chNFSe.empty()) Erro(r, "X118", "Chave da NFSe não informada.");
  if (r.Erros.Count() > 0) return;
  TConfiguracoesNFSe& conf = Owner().Configuracoes();
  const std::string uf = conf.WebServices().UF();
  const std::string autor = rtl::UpperCase(rtl::OnlyAlphaNum(conf.Geral().Emitente().CNPJ));
  const std::string tagAutor = autor.size() > 13 ? "<CNPJAutor>" + autor + "</CNPJAutor>"
                                                 : "<CPFAutor>" + autor + "</CPFAutor>";
  const std::string codigo = tpEventoToStr(e.tpEvento);
  const std::string digitos = codigo.size() > 1 ? codigo.substr(1) : "";
  e.ID = e.chNFSe + digitos;
  std::string motivo;
  switch (e.tpEvento) {
    case teCancelamento:
    case teAnaliseParaCancelamento:
    case teRejeicaoPrestador:
    case teRejeicaoTomador:
    case teRejeicaoIntermediario:
      motivo = "<cMotivo>" + std::to_string(e.cMotivo) + "</cMotivo><xMotivo>" +
               EscaparValorXml(e.xMotivo) + "</xMotivo>";
      break;
    case teCancelamentoSubstituicao: {
      char c[16];
      std::snprintf(c, sizeof c, "%02d", e.cMotivo);
      motivo = std::string("<cMotivo>") + c + "</cMotivo><xMotivo>" + EscaparValorXml(e.xMotivo) +
               "</xMotivo><chSubstituta>" + EscaparValorXml(e.chSubstituta) + "</chSubstituta>";
      break;
    }
    default: break;
  }
  const std::string dh = rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", e.dhEvento) +
                         dfe::FusoHorarioDaUF(conf.WebServices().TimeZoneConf(), uf, e.dhEvento);
  const std::string xml =
      "<pedRegEvento xmlns=\"" + ConfigMsgDados().EnviarEvento.xmlns + "\" versao=\"" +
      ConfigWebServices().VersaoAtrib + "\"><infPedReg Id=\"PRE" + EscaparValorXml(e.ID) +
      "\"><tpAmb>" + std::to_string(e.tpAmb) + "</tpAmb><verAplic>" + EscaparValorXml(e.verAplic) +
      "</verAplic><dhEvento>" + dh + "</dhEvento>" + tagAutor + "<chNFSe>" +
      EscaparValorXml(e.chNFSe) + "</chNFSe><" + codigo + "><xDesc>" +
      DescricaoEvento(e.tpEvento, ConfigWebServices().VersaoAtrib) + "</xDesc>" + motivo + "</" + codigo +
      "></infPedReg></pedRegEvento>";
  r.ArquivoEnvio = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(xml), "");
  chave_ = Segmento(e.chNFSe);
  r.PathNome = SalvarArquivoEvento(e.ID + "-pedRegEvento", r.ArquivoEnvio, e.dhEvento);
}

void TRUViNFSeProviderPadraoNacional::LerEvento(const std::string& documento,
                                                TNFSeWebserviceResponse& r, bool completo) {
  dfe::TRUViXmlDocument doc;
  doc.LoadFromXml(TrocarEntidadesPorColchetes(documento));
  const dfe::TRUViXmlNode* raiz = doc.Root();
  if (raiz == nullptr) throw ERUViNFSeException("Documento de evento vazio");
  const dfe::TRUViXmlNode* inf = raiz->Childrens().FindAnyNs("infEvento");
  const auto texto = [](const dfe::TRUViXmlNode* no, const char* nome) {
    const dfe::TRUViXmlNode* f = no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
    return f == nullptr ? std::string() : rtl::Trim(f->Content());
  };
  const auto atributoId = [](const dfe::TRUViXmlNode* no) {
    if (no == nullptr) return std::string();
    const dfe::TRUViXmlAttribute* a = no->Attributes().Items("Id");
    return a == nullptr ? std::string() : dfe::ChaveSemPrefixo(rtl::Trim(a->Content()));
  };
  std::string id = atributoId(inf);
  r.nSeqEvento = rtl::StrToIntDef(texto(inf, "nSeqEvento"), 0);
  rtl::TDateTime dh = 0;
  r.Data = rtl::TryISO8601ToDate(texto(inf, "dhProc"), dh) ? dh : 0;
  const dfe::TRUViXmlNode* ped = inf == nullptr ? nullptr : inf->Childrens().FindAnyNs("pedRegEvento");
  const dfe::TRUViXmlNode* infPed = ped == nullptr ? nullptr : ped->Childrens().FindAnyNs("infPedReg");
  if (id.empty()) id = atributoId(infPed);
  // A name taken from the answer becomes part of a file name.
  id = NomeArquivoSeguro(id);
  r.idNota = texto(infPed, "chNFSe");
  r.idEvento = id;
  bool ok = false;
  r.tpEvento = StrTotpEvento(ok, id.size() > 50 ? id.substr(50, 6) : "");
  if (completo) {
    r.ArquivoRetorno = documento;
    r.SucessoCanc = r.tpEvento == teCancelamento;
    r.DescSituacao = r.SucessoCanc ? "Nota Cancelada" : "";
  }
  r.PathNome = SalvarArquivoEvento(id + "-procEveNFSe", documento, r.Data);
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataIso(j.GetString("dataHoraProcessamento"));
    const std::string t = j.GetString("eventoXmlGZipB64");
    if (t.empty() || t.find('<') != std::string::npos) return;
    const std::string documento = DecodificarDocumento(t);
    if (documento.empty()) return Erro(r, "X211", "Não foi retornado nenhum Evento.");
    LerEvento(documento, r, true);
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPadraoNacional::PrepararConsultarEvento(TNFSeConsultarEventoResponse& r) {
  if (r.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  const std::string codigo = tpEventoToStr(r.tpEvento);
  const std::string digitos = codigo.size() > 1 ? codigo.substr(1) : "";
  if (r.nSeqEvento != 0) {
    tipoConsultaEvento_ = 3;
    path_ = "/nfse/" + Segmento(r.ChaveNFSe) + "/eventos/" + digitos + "/" + Tres(r.nSeqEvento);
  } else if (r.tpEvento == teNenhum) {
    tipoConsultaEvento_ = 1;
    path_ = "/nfse/" + Segmento(r.ChaveNFSe) + "/eventos";
  } else {
    tipoConsultaEvento_ = 2;
    path_ = "/nfse/" + Segmento(r.ChaveNFSe) + "/eventos/" + digitos;
  }
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoConsultarEvento(
    TNFSeConsultarEventoResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataIso(j.GetString("dataHoraProcessamento"));
    const rtl::TJson eventos = j["eventos"];
    for (int i = 0; i < eventos.Count(); ++i) {
      const rtl::TJson item = eventos[static_cast<std::size_t>(i)];
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.ChaveDFe = item.GetString("chaveAcesso");
      resumo.TipoEvento = item.GetString("tipoEvento");
      bool ok = false;
      resumo.TipoDoc = "Evento de " + tpEventoDescricao(StrTotpEvento(ok, resumo.TipoEvento));
      try {
        const std::string documento =
            DecodificarDocumento(item.GetString("arquivoXml"), tipoConsultaEvento_ == 3 ? 2 : 1);
        if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
        LerEvento(documento, r, true);
      } catch (const rtl::Exception& e) {
        Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

// ---- Distribution, parameters, DANFSE ---------------------------------------------------------

void TRUViNFSeProviderPadraoNacional::PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) {
  if (!r.ChaveNFSe.empty())
    path_ = "/NFSe/" + Segmento(r.ChaveNFSe) + "/Eventos";
  else if (!r.Cnpj.empty())
    path_ = "/DFe/" + std::to_string(r.NSU) + "?cnpjConsulta=" + Segmento(r.Cnpj);
  else
    path_ = "/DFe/" + std::to_string(r.NSU);
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataIso(j.GetString("DataHoraProcessamento"));
    r.Situacao = j.GetString("StatusProcessamento");
    if (r.Situacao != "DOCUMENTOS_LOCALIZADOS") return;
    const rtl::TJson lote = j["LoteDFe"];
    for (int i = 0; i < lote.Count(); ++i) {
      const rtl::TJson item = lote[static_cast<std::size_t>(i)];
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.NSU = item.GetInt64("NSU");
      resumo.ChaveDFe = item.GetString("ChaveAcesso");
      resumo.TipoDoc = item.GetString("TipoDocumento");
      resumo.TipoEvento = item.GetString("TipoEvento");
      const std::string documento = DecodificarDocumento(item.GetString("ArquivoXml"));
      if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
      try {
        if (resumo.TipoDoc == "NFSE") {
          const std::string modelo = TrocarEntidadesPorColchetes(documento);
          dfe::TRUViXmlDocument doc;
          doc.LoadFromXml(modelo);
          const dfe::TRUViXmlNode* raiz = doc.Root();
          if (raiz == nullptr) throw ERUViNFSeException("Documento retornado vazio");
          const auto filho = [](const dfe::TRUViXmlNode* no, const char* nome) {
            return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
          };
          const auto texto = [&](const dfe::TRUViXmlNode* no, const char* nome) {
            const dfe::TRUViXmlNode* f = filho(no, nome);
            return f == nullptr ? std::string() : rtl::Trim(f->Content());
          };
          const dfe::TRUViXmlNode* infDps = filho(filho(filho(raiz, "infNFSe"), "DPS"), "infDPS");
          const dfe::TRUViXmlNode* prest = filho(infDps, "prest");
          std::string doc1 = texto(prest, "CNPJ");
          if (doc1.empty()) doc1 = texto(prest, "CPF");
          TNotaFiscal* nota = Owner().NotasFiscais().FindByCnpjCpfSerieRps(
              doc1, texto(infDps, "serie"), texto(infDps, "nDPS"));
          TNotaFiscal& carregada = CarregarNFSeRetornada(nota, raiz->OuterXml());
          carregada.SetXmlNfseSemLer(documento);
          SalvarArquivoNFSe(carregada);
          resumo.NomeArq = carregada.NomeArq;
          resumo.XmlRetorno = carregada.XmlNfse();
        } else {
          LerEvento(documento, r, false);
          resumo.nSeqEvento = r.nSeqEvento;
          resumo.Data = r.Data;
          resumo.idEvento = r.idEvento;
          resumo.tpEvento = r.tpEvento;
          resumo.idNota = r.idNota;
        }
      } catch (const rtl::Exception& e) {
        Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPadraoNacional::PrepararConsultarParam(TNFSeConsultarParamResponse& r) {
  path_ = "/parametrizacao/" + std::to_string(r.CodigoMunicipio);
  const std::string d = rtl::OnlyNumber(r.CodigoServico);
  const auto parte = [&](std::size_t i, std::size_t n) { return i < d.size() ? d.substr(i, n) : ""; };
  const std::string cod = parte(0, 2) + "." + parte(2, 2) + "." + parte(4, 2) + "." + parte(6, 3);
  const std::string comp = rtl::FormatDateTime("mm-dd-yyyy", r.Competencia);
  switch (r.tpParamMunic) {
    case pmAliquota: path_ += "/" + cod + "/" + comp + "/aliquota"; break;
    case pmHistoricoAliquota: path_ += "/" + cod + "/historicoaliquotas"; break;
    case pmConvenio: path_ += "/convenio"; break;
    case pmRegimesEspeciais: path_ += "/" + cod + "/" + comp + "/regimes_especiais"; break;
    case pmRetencoes: path_ += "/" + comp + "/retencoes"; break;
    case pmBeneficios: path_ += "/" + Segmento(r.NumeroBeneficio) + "/" + comp + "/beneficio"; break;
  }
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoConsultarParam(TNFSeConsultarParamResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataDiaMesAno(j.GetString("dataHoraProcessamento"));
    rtl::TStringList& p = r.Parametros;
    p.Clear();
    const auto data = [](const rtl::TJson& o, const char* k) {
      rtl::TDateTime d = 0;
      return rtl::TryISO8601ToDate(o.GetString(k), d) ? rtl::DateTimeToStr(d)
                                                                      : std::string();
    };
    const auto historico = [&](const rtl::TJson& o) {
      const rtl::TJson h = o["historico"];
      for (int i = 0; i < h.Count(); ++i) {
        const rtl::TJson x = h[static_cast<std::size_t>(i)];
        p.Add("Data Inicial: " + data(x, "dataInicioVigencia"));
        p.Add("Data Final: " + data(x, "dataFimVigencia"));
      }
    };
    p.Add("Mensagem: " + j.GetString("mensagem"));
    if (j["aliquotas"].IsObject()) {
      const std::string d = rtl::OnlyNumber(r.CodigoServico);
      const auto parte = [&](std::size_t i, std::size_t n) { return i < d.size() ? d.substr(i, n) : ""; };
      const std::string cod = parte(0, 2) + "." + parte(2, 2) + "." + parte(4, 2) + "." + parte(6, 3);
      const rtl::TJson lista = j["aliquotas"][cod];
      for (int i = 0; i < lista.Count(); ++i) {
        const rtl::TJson x = lista[static_cast<std::size_t>(i)];
        p.Add("Insidencia: " + x.GetString("Incidencia"));
        p.Add("Alíquota: " + x.GetString("Aliq"));
        p.Add("Data Inicial: " + data(x, "DtIni"));
        p.Add("Data Final: " + data(x, "DtFim"));
      }
    }
    if (const rtl::TJson c = j["parametrosConvenio"]; c.IsObject()) {
      const auto simNao = [&](const char* k) {
        const std::string v = c.GetString(k);
        return v + (v == "1" ? " - Sim" : " - Não");
      };
      p.Add("Aderente ao Ambiente Nacional: " + simNao("aderenteAmbienteNacional"));
      p.Add("Aderente ao Emissor Nacional: " + simNao("aderenteEmissorNacional"));
      p.Add("Aderente ao MAN: " + simNao("aderenteMAN"));
      p.Add("orig Cad: " + c.GetString("origCad"));
      p.Add("Permite Aproveitameto de Créditos: " + c.GetString("permiteAproveitametoDeCreditos"));
    }
    if (const rtl::TJson ret = j["retencoes"]; ret.IsObject()) {
      if (const rtl::TJson a = ret["artigoSexto"]; a.IsObject()) {
        p.Add("Habilitado: " + a.GetString("habilitado"));
        historico(a);
      }
      const rtl::TJson mun = ret["retencoesMunicipais"];
      for (int i = 0; i < mun.Count(); ++i) {
        const rtl::TJson x = mun[static_cast<std::size_t>(i)];
        p.Add("Descrição: " + x.GetString("descricao"));
        p.Add("Data Inicial: " + data(x, "dataInicioVigencia"));
        p.Add("Data Final: " + data(x, "dataFimVigencia"));
        const rtl::TJson serv = x["servicos"];
        for (int k = 0; k < serv.Count(); ++k) {
          const rtl::TJson s = serv[static_cast<std::size_t>(k)];
          p.Add("Código: " + s.GetString("codigoCompleto"));
          historico(s);
        }
      }
      const rtl::TJson resp = ret["respTrib"];
      for (int i = 0; i < resp.Count(); ++i) {
        const rtl::TJson x = resp[static_cast<std::size_t>(i)];
        p.Add("Tipo Inscrição: " + x.GetString("tpInsc"));
        p.Add("Inscrição: " + x.GetString("insc"));
        historico(x);
      }
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPadraoNacional::PrepararObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  path_ = "/danfse/" + Segmento(r.ChaveNFSe);
  r.Metodo = tmObterDANFSE;
  r.ArquivoEnvio = path_;
  method_ = "GET";
}

void TRUViNFSeProviderPadraoNacional::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  if (r.ArquivoRetorno.find("\"title\":\"Not Found\",\"status\":404") != std::string::npos)
    return Erro(r, "X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");
  // Only a document that is a PDF is written as one.
  if (rtl::StartsStr("%PDF-", r.ArquivoRetorno)) {
    try {
      SalvarPDFNFSe(r.ChaveNFSe, r.ArquivoRetorno);
      r.Sucesso = true;
    } catch (const rtl::Exception& e) {
      Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
    }
    return;
  }
  rtl::TJson j;
  if (LerJson(r, j) && r.Erros.Count() == 0)
    Erro(r, "X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");
}

// ---- Special tax regime ---------------------------------------------------------------------

namespace {

struct TRegimeNacional {
  TnfseRegimeEspecialTributacao valor;
  const char* codigo;
  const char* descricao;
};

constexpr TRegimeNacional kRegimes[] = {
    {retNenhum, "0", "0 - Nenhum"},
    {retCooperativa, "1", "1 - Cooperativa"},
    {retEstimativa, "2", "2 - Estimativa"},
    {retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
    {retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
    {retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
    {retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
    {retOutros, "9", "9 - Outros"},
};

}  // namespace

std::string TRUViNFSeProviderPadraoNacional::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  for (const TRegimeNacional& r : kRegimes)
    if (r.valor == t) return r.codigo;
  return "";
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderPadraoNacional::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  for (const TRegimeNacional& r : kRegimes)
    if (s == r.codigo) {
      ok = true;
      return r.valor;
    }
  ok = false;
  return retNenhum;
}

std::string TRUViNFSeProviderPadraoNacional::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  for (const TRegimeNacional& r : kRegimes)
    if (r.valor == t) return r.descricao;
  return "";
}

}  // namespace nfse
