#include "fiscal/nfse/providers/smart4_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcHor;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

constexpr int kMaxServicosSmart4 = 10;
constexpr const char* kInconsistenciaSmart4 = "<INCONSISTENCIA>";

std::string ZerosSmart4(int valor, std::size_t largura) {
  std::string s = std::to_string(valor);
  return s.size() < largura ? std::string(largura - s.size(), '0') + s : s;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_Smart4::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  const TNFSe& n = NFSe();
  Document().SetRoot(CriarElemento("NOTA"));
  TRUViXmlNode& e = *Document().Root();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;

  Campo(e, tcStr, "#1", "RPS", 1, 15, 1, n.IdentificacaoRps.Numero);
  Campo(e, tcStr, "#2", "LOTE", 1, 15, 1, n.NumeroLote);
  Campo(e, tcStr, "#3", "DATAEMISSAO", 1, 10, 1, rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao));
  Campo(e, tcHor, "#4", "HORAEMISSAO", 1, 10, 1, n.DataEmissao);
  const bool dentro = n.Servico.CodigoMunicipio == std::to_string(n.Servico.MunicipioIncidencia);
  Campo(e, tcStr, "#5", "LOCAL", 1, 1, 1, dentro ? "D" : "F");
  if (!dentro) {
    Campo(e, tcStr, "#6", "UFFORA", 1, 1, 1, n.Servico.UFPrestacao);
    Campo(e, tcStr, "#7", "MUNICIPIOFORA", 1, 1, 1,
          std::to_string(n.Servico.MunicipioIncidencia));
  }
  Campo(e, tcInt, "#8", "SITUACAO", 1, 4, 1, n.Situacao);
  Campo(e, tcStr, "#9", "RETIDO", 1, 1, 1, v.IssRetido == stRetencao ? "S" : "N");
  Campo(e, tcStr, "#10", "ATIVIDADE", 1, 10, 1, n.Servico.CodigoCnae);
  Campo(e, tcDe2, "#11", "ALIQUOTAAPLICADA", 1, 5, 1, v.Aliquota);
  Campo(e, tcDe2, "#12", "DEDUCAO", 1, 15, 1, v.ValorDeducoes);
  Campo(e, tcDe2, "#13", "IMPOSTO", 1, 15, 1, v.valorOutrasRetencoes);
  Campo(e, tcDe2, "#14", "RETENCAO", 1, 15, 1, v.ValorIssRetido);
  CampoComQuebras(e, "#15", "OBSERVACAO", 1, 1000, 0, n.Servico.Discriminacao);
  Campo(e, tcStr, "#16", "DEDMATERIAIS", 1, 1, 1, "S");

  TNoXml tom = CriarElemento("TOMADOR");
  TRUViXmlNode& g = *tom;
  const std::string doc = rtl::Trim(t.IdentificacaoTomador.CpfCnpj);
  Campo(g, tcStr, "#17", "NATUREZA", 1, 1, 1, doc.size() == 11 ? "F" : "J");
  Campo(g, tcStr, "#18", "CPFCNPJ", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  Campo(g, tcStr, "#19", "NOMERAZAO", 1, 60, 1, t.RazaoSocial);
  Campo(g, tcStr, "#20", "NOMEFANTASIA", 1, 60, 0, t.NomeFantasia);
  Campo(g, tcStr, "#21", "MUNICIPIO", 1, 7, 1, t.Endereco.CodigoMunicipio);
  Campo(g, tcStr, "#22", "BAIRRO", 1, 60, 1, t.Endereco.Bairro);
  Campo(g, tcStr, "#23", "CEP", 1, 10, 1, t.Endereco.CEP);
  Campo(g, tcStr, "#24", "PREFIXO", 1, 10, 1, t.Endereco.TipoLogradouro);
  Campo(g, tcStr, "#25", "LOGRADOURO", 1, 60, 1, t.Endereco.Endereco);
  Campo(g, tcStr, "#26", "COMPLEMENTO", 1, 60, 1, t.Endereco.Complemento);
  Campo(g, tcStr, "#27", "NUMERO", 1, 10, 1, t.Endereco.Numero);
  Campo(g, tcStr, "#28", "DENTROPAIS", 1, 1, 1, "S");
  Anexar(e, std::move(tom));

  TNoXml imp = CriarElemento("IMPOSTOS");
  Campo(*imp, tcStr, "#29", "RESPONSAVELIMPOSTO", 1, 1, 1, "P");
  Campo(*imp, tcDe2, "#30", "PIS", 1, 15, 1, v.ValorPis);
  Campo(*imp, tcDe2, "#31", "COFINS", 1, 15, 1, v.ValorCofins);
  Campo(*imp, tcDe2, "#32", "INSS", 1, 15, 1, v.ValorInss);
  Campo(*imp, tcDe2, "#33", "IR", 1, 15, 1, v.ValorIr);
  Campo(*imp, tcDe2, "#34", "CSLL", 1, 15, 1, v.ValorCsll);
  Campo(*imp, tcDe2, "#35", "OUTRASRETENCOES", 1, 15, 1, v.valorOutrasRetencoes);
  Anexar(e, std::move(imp));

  TNoXml servicos = CriarElemento("SERVICOS");
  const int quantos = n.Servico.ItemServico.Count();
  for (int i = 0; i < quantos; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml s = CriarElemento("SERVICO");
    Campo(*s, tcStr, "#36", "SERVDESCRICAO", 1, 60, 1, it.Descricao);
    Campo(*s, tcDe2, "#37", "SERVVALORUNIT", 1, 15, 1, it.ValorUnitario);
    Campo(*s, tcDe2, "#38", "SERVQUANTIDADE", 1, 10, 1, it.Quantidade);
    Anexar(*servicos, std::move(s));
  }
  if (quantos > kMaxServicosSmart4)
    RegistrarAlerta("#54", "SERVICO", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxServicosSmart4));
  Anexar(e, std::move(servicos));
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Smart4::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("NOTA") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  bool ok = true;
  if (tpXML == txmlNFSe)
    LerXmlNfse(raiz);
  else
    ok = LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Smart4::LerXmlRps(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = &raiz;
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  n.NumeroLote = Texto(e, "LOTE");
  n.IdentificacaoRps.Numero = Texto(e, "SEQUENCIA");
  n.DataEmissao = DataHoraBrasil(Texto(e, "DATAEMISSAO") + " " + Texto(e, "HORAEMISSAO"));
  n.Situacao = Inteiro(e, "SITUACAO");
  n.Servico.ItemListaServico = Texto(e, "ATIVIDADE");
  n.Servico.Discriminacao = ComQuebras(Texto(e, "OBSERVACAO"));
  v.IssRetido = Texto(e, "RETIDO") == "S" ? stRetencao : stNormal;
  v.Aliquota = Decimal(e, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = Decimal(e, "DEDUCAO");
  v.valorOutrasRetencoes = Decimal(e, "IMPOSTO");
  v.ValorIssRetido = Decimal(e, "RETENCAO");
  v.ValorPis = Decimal(e, "PIS");
  v.ValorCofins = Decimal(e, "COFINS");
  v.ValorInss = Decimal(e, "INSS");
  v.ValorIr = Decimal(e, "IR");
  v.ValorCsll = Decimal(e, "CSLL");
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "RGIE");
  t.RazaoSocial = Texto(e, "NOMERAZAO");
  t.NomeFantasia = Texto(e, "NOMEFANTASIA");
  t.Endereco.CodigoMunicipio = Texto(e, "MUNICIPIO");
  t.Endereco.Bairro = Texto(e, "BAIRRO");
  t.Endereco.CEP = Texto(e, "CEP");
  t.Endereco.TipoLogradouro = Texto(e, "PREFIXO");
  t.Endereco.Endereco = Texto(e, "LOGRADOURO");
  t.Endereco.Complemento = Texto(e, "COMPLEMENTO");
  t.Endereco.Numero = Texto(e, "NUMERO");
  t.Contato.Email = Texto(e, "EMAIL");
  n.Vencimento = DataHoraBrasil(Texto(e, "DATAVENCIMENTO"));
  if (const TRUViXmlNode* servicos = Filho(e, "SERVICOS")) {
    for (const TRUViXmlNode* s : abrasf::Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.Descricao = ComQuebras(Texto(s, "DESCRICAO"));
      it.ValorUnitario = Decimal(s, "VALORUNIT");
      it.Quantidade = Decimal(s, "QUANTIDADE", tcDe4);
      it.ValorTotal = it.ValorUnitario * it.Quantidade;
      it.DescontoIncondicionado = Decimal(s, "DESCONTO");
    }
  }
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceSmart4::TRUViNFSeXWebserviceSmart4(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceSmart4::DadosUsuario() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<nfse:Usuario>" + EscaparValorXml(e.WSUser) + "</nfse:Usuario><nfse:Senha>" +
         rtl::MD5Hex(rtl::Utf8ToCp1252(e.WSSenha), false) + "</nfse:Senha>";
}

std::string TRUViNFSeXWebserviceSmart4::Chamar(int operacao, const std::string& aMSG) {
  SetMsgOrig(aMSG);
  // The document is the text of Webxml: "&" escaped first, then "<" and ">".
  return Executar("",
                  "<nfse:ExecuteRequest><nfse:Operacao>" + std::to_string(operacao) +
                      "</nfse:Operacao>" + DadosUsuario() + "<nfse:Webxml>" +
                      EscaparValorXml(aMSG) + "</nfse:Webxml></nfse:ExecuteRequest>",
                  {}, {"xmlns:nfse=\"" + ns_ + "\""});
}

std::string TRUViNFSeXWebserviceSmart4::RecepcionarSincrono(const std::string&,
                                                            const std::string& m) {
  return Chamar(1, m);
}
std::string TRUViNFSeXWebserviceSmart4::Cancelar(const std::string&, const std::string& m) {
  return Chamar(2, m);
}
std::string TRUViNFSeXWebserviceSmart4::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar(3, m);
}
std::string TRUViNFSeXWebserviceSmart4::ConsultarNFSePorRps(const std::string&,
                                                            const std::string& m) {
  return Chamar(3, m);
}

std::string TRUViNFSeXWebserviceSmart4::TratarXmlRetornado(const std::string& aXML) {
  return dfe::NormalizarQuebrasLinha(RemoverDeclaracaoXML(
      DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML))));
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderSmart4::NameSpace() {
  return NameSpaceDoIni(ConfigWebServices(),
                        Owner().Configuracoes().WebServices().AmbienteCodigo() == 2,
                        Owner().Configuracoes().Geral().xProvedor());
}

void TRUViNFSeProviderSmart4::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteSincrono;
  g.DetalharServico = true;
  g.QuebradeLinha = "\r\n";
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.ConsultarLote = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSmart4::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Smart4>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSmart4::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Smart4>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSmart4::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceSmart4>(Owner(), metodo, url, NameSpace());
}

std::string TRUViNFSeProviderSmart4::PrepararRpsParaLote(const std::string& xml) {
  return "<NOTA>" + ConteudoDoElemento(xml, "NOTA") + "</NOTA>";
}

void TRUViNFSeProviderSmart4::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const std::string data = DecodificarEntidadesXml(ConteudoDoElemento(p.Xml, "DATAEMISSAO"));
  const int mes = rtl::StrToInt(data.substr(std::min<std::size_t>(3, data.size()), 2));
  const int ano = rtl::StrToInt(data.substr(std::min<std::size_t>(6, data.size()), 4));
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO>" +
                   ElementoEscapado("MESCOMP", ZerosSmart4(mes, 2)) +
                   ElementoEscapado("ANOCOMP", ZerosSmart4(ano, 4)) +
                   ElementoEscapado("INSCRICAO", e.InscMun) +
                   "<VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS>" + p.Xml + "</NOTAS></NFSE>";
}

void TRUViNFSeProviderSmart4::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r,
                                                  const std::string& elementoLista,
                                                  const std::string& elementoMensagem) {
  const TRUViXmlNode* lista = Filho(raiz, elementoLista);
  if (lista == nullptr) lista = raiz;
  const std::vector<TRUViXmlNode*> mensagens = Filhos(lista, elementoMensagem);
  for (const TRUViXmlNode* m : mensagens) AdicionarErro(r, "", Texto(m, "ERRO"));
  if (mensagens.empty()) {
    const TRUViXmlNode* nfse = Filho(raiz, "NFSE");
    AdicionarErro(r, "", nfse != nullptr ? rtl::Trim(nfse->Content()) : std::string());
  }
}

void TRUViNFSeProviderSmart4::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const bool inconsistente = r.ArquivoRetorno.find(kInconsistenciaSmart4) != std::string::npos;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* msg = Filho(&raiz, "Mensagem");
    if (msg == nullptr)
      return AdicionarErro(r, "X999", "Erro de Conexão: resposta sem o elemento Mensagem");
    if (inconsistente)
      LerMensagensRetorno(msg, r, "NFSE", "INCONSISTENCIA");
    else
      r.Protocolo = rtl::Trim(msg->Content());
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSmart4::LerNotas(TNFSeWebserviceResponse& r) {
  const bool inconsistente = r.ArquivoRetorno.find(kInconsistenciaSmart4) != std::string::npos;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* msg = Filho(&raiz, "Mensagem");
    if (msg == nullptr)
      return AdicionarErro(r, "X999", "Erro de Conexão: resposta sem o elemento Mensagem");
    if (inconsistente) LerMensagensRetorno(msg, r, "NFSE", "INCONSISTENCIA");
    const std::vector<TRUViXmlNode*> notas = Filhos(Filho(msg, "NFSE"), "NOTA");
    if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* no : notas) {
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByNFSe(Texto(no, "COD")), no->OuterXml());
      SalvarArquivoNFSe(nota);
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSmart4::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio =
      "<NFSE><IDENTIFICACAO>" +
      ElementoEscapado("INSCRICAO", Owner().Configuracoes().Geral().Emitente().InscMun) +
      ElementoEscapado("LOTE", r.NumeroLote) + "</IDENTIFICACAO></NFSE>";
}

void TRUViNFSeProviderSmart4::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerNotas(r);
}

void TRUViNFSeProviderSmart4::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.ArquivoEnvio =
      "<NFSE><IDENTIFICACAO>" +
      ElementoEscapado("INSCRICAO", Owner().Configuracoes().Geral().Emitente().InscMun) +
      ElementoEscapado("LOTE", r.NumeroLote) + ElementoEscapado("RPS", r.NumeroRps) +
      "</IDENTIFICACAO></NFSE>";
}

void TRUViNFSeProviderSmart4::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerNotas(r);
}

void TRUViNFSeProviderSmart4::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroRps == 0) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (c.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio =
      "<NFSE><IDENTIFICACAO>" +
      ElementoEscapado("INSCRICAO", Owner().Configuracoes().Geral().Emitente().InscMun) +
      ElementoEscapado("LOTE", c.NumeroLote) + ElementoEscapado("RPS", std::to_string(c.NumeroRps)) +
      "</IDENTIFICACAO></NFSE>";
}

void TRUViNFSeProviderSmart4::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const bool inconsistente = r.ArquivoRetorno.find(kInconsistenciaSmart4) != std::string::npos;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* msg = Filho(&raiz, "Mensagem");
    if (inconsistente && msg != nullptr) LerMensagensRetorno(msg, r, "NFSE", "INCONSISTENCIA");
  });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse
