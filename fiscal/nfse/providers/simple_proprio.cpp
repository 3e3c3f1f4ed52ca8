#include "fiscal/nfse/providers/simple_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

constexpr const char* kNameSpaceSimple = "http://tempuri.org/";
constexpr int kMaxItensSimple = 99;
constexpr std::size_t kPedacoObservacaoSimple = 100;
constexpr int kMaxObservacoesSimple = 10;

// The bytes of the first `n` characters of a UTF-8 text.
std::size_t BytesDosCaracteresSimple(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t c = 0; i < s.size() && c < n; ++c)
    do ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80);
  return i;
}

std::string DataSimple(rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); }

struct TCodigoTributacaoSimple {
  const char* codigo;
  TTipoTributacaoRPS tipo;
};
constexpr TCodigoTributacaoSimple kTributacaoSimple[] = {
    {"N", ttTribnoMun},       {"S", ttSimplesNacional}, {"I", ttTribnoMunIsento},
    {"R", ttRetidonoMun},     {"P", ttTribforaMun},     {"T", ttExpServicos},
};

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_Simple::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  Document().SetRoot(CriarElemento("Nota"));
  TRUViXmlNode& e = *Document().Root();
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;

  Campo(e, tcStr, "#1", "sRetorno", 1, 2000, 1, std::string());
  Campo(e, tcStr, "#1", "sContribuinte", 1, 14, 1,
        rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Campo(e, tcInt, "#1", "iRecibo", 1, 8, 1, n.IdentificacaoRps.Numero);
  Campo(e, tcDat, "#1", "dDataRecibo", 1, 10, 1, n.DataEmissao);
  Campo(e, tcInt, "#1", "iNota", 1, 8, 1, 0);
  Campo(e, tcStr, "#1", "sSerie", 1, 2, 1, n.IdentificacaoRps.Serie);
  Campo(e, tcDat, "#1", "dDataEmissao", 1, 10, 1, n.DataEmissao);
  Campo(e, tcStr, "#1", "sCodigoVerificador", 1, 2000, 1, std::string());
  Campo(e, tcStr, "#1", "sSituacao", 1, 1, 1, n.StatusRps == srCancelado ? "C" : "N");
  Campo(e, tcStr, "#1", "sSt", 1, 1, 1, "N");
  Campo(e, tcStr, "#1", "sTributacao", 1, 1, 1,
        Provider().TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
  Campo(e, tcDe2, "#1", "nValorTotal", 1, 15, 1, v.ValorServicos);
  Campo(e, tcDe2, "#1", "nValorIss", 1, 15, 1, v.ValorIss);
  Campo(e, tcDe2, "#1", "nValorBaseCalculo", 1, 15, 1, v.BaseCalculo);

  TNoXml tomador = CriarElemento("tTomador");
  Campo(*tomador, tcStr, "#1", "sCPFTomador", 1, 14, 0,
        rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
  Campo(*tomador, tcStr, "#2", "sNomeTomador", 1, 60, 0, t.RazaoSocial);
  Campo(*tomador, tcStr, "#2", "sCidadeTomador", 1, 70, 0, t.Endereco.xMunicipio);
  Campo(*tomador, tcStr, "#2", "sEnderecoTomador", 1, 80, 0, t.Endereco.Endereco);
  Campo(*tomador, tcStr, "#2", "sEmailTomador", 1, 50, 0, t.Contato.Email);
  Campo(*tomador, tcStr, "#2", "sUfTomador", 1, 2, 0, t.Endereco.UF);
  if (t.TomadorExterior == snSim) Campo(*tomador, tcStr, "#2", "sTipoTomador", 1, 1, 0, "E");
  Anexar(e, std::move(tomador));

  const int quantos = n.Servico.ItemServico.Count();
  Campo(e, tcInt, "#1", "iLinhas", 2, 2, 1, quantos);
  Campo(e, tcDe2, "#1", "nIrAliquota", 1, 15, 1, v.AliquotaIr);
  Campo(e, tcDe2, "#1", "nIrValor", 1, 15, 1, v.ValorIr);
  Campo(e, tcDe2, "#1", "nPisPasep", 1, 15, 1, v.ValorPis);
  Campo(e, tcDe2, "#1", "nCofins", 1, 15, 1, v.ValorCofins);
  Campo(e, tcDe2, "#1", "nInss", 1, 15, 1, v.ValorInss);
  Campo(e, tcDe2, "#1", "nCsll", 1, 15, 1, v.ValorCsll);

  TNoXml itens = CriarElemento("tItens");
  for (int i = 0; i < quantos; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml item = CriarElemento("Itens");
    Campo(*item, tcInt, "#55", "iSequencia", 1, 2, 1, i + 1);
    Campo(*item, tcStr, "#55", "iServico", 1, 6, 1, rtl::OnlyNumber(it.ItemListaServico));
    Campo(*item, tcStr, "#55", "sCNAE", 1, 9, 1, it.CodigoCnae);
    Campo(*item, tcDe2, "#57", "nValorServico", 1, 15, 1, it.ValorUnitario, "Valor da Parcela");
    Campo(*item, tcStr, "#55", "sDescricao", 1, 140, 1, it.Descricao);
    Campo(*item, tcDe2, "#57", "nAliquota", 1, 15, 1, it.Aliquota, "Valor da Parcela");
    Campo(*item, tcDe2, "#57", "nValorIss", 1, 15, 1, it.ValorISS, "Valor da Parcela");
    Campo(*item, tcDe2, "#57", "nValorTotal", 1, 15, 1, it.ValorTotal, "Valor da Parcela");
    Anexar(*itens, std::move(item));
  }
  if (quantos > kMaxItensSimple)
    RegistrarAlerta("#1", "Itens", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxItensSimple));
  Anexar(e, std::move(itens));

  // Ten pieces of 100 characters (counted in code points, so that none is split).
  std::string resto = n.OutrasInformacoes;
  for (int i = 1; i <= kMaxObservacoesSimple; ++i) {
    const std::size_t bytes = BytesDosCaracteresSimple(resto, kPedacoObservacaoSimple);
    Campo(e, tcStr, "#1", "sObservacao" + std::to_string(i), 1, 100, 1, resto.substr(0, bytes));
    resto.erase(0, bytes);
    if (resto.empty()) break;
  }
  if (!resto.empty())
    RegistrarAlerta("#1", "sObservacao", "Observações",
                    "Tamanho maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxObservacoesSimple * kPedacoObservacaoSimple) +
                        ", o excedente não é enviado");
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Simple::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("Nota") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : true;
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Simple::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = &raiz;
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(e, "sContribuinte");
  n.IdentificacaoRps.Numero = Texto(e, "iRecibo");
  n.dhRecebimento = DataHora(e, "dDataRecibo", tcDatHor);
  n.Numero = Texto(e, "iNota");
  n.SeriePrestacao = Texto(e, "sSerie");
  n.DataEmissao = DataHora(e, "dDataEmissao", tcDatHor);
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = Texto(e, "sCodigoVerificador");
  // The writer sends "C" for a cancelled RPS: read back, "C" is a cancelled note.
  const std::string situacao = Texto(e, "sSituacao");
  if (situacao == "N") n.SituacaoNfse = snNormal;
  if (situacao == "C") n.SituacaoNfse = snCancelado;
  TValores& v = n.Servico.Valores;
  v.ValorServicos = Decimal(e, "nValorTotal");
  v.ValorLiquidoNfse = v.ValorServicos;
  v.ValorIss = Decimal(e, "nValorIss");
  v.BaseCalculo = Decimal(e, "nValorBaseCalculo");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;

  if (const TRUViXmlNode* t = Filho(e, "tTomador")) {
    TDadosTomador& tom = n.Tomador;
    tom.IdentificacaoTomador.CpfCnpj = Texto(t, "sCPFTomador");
    tom.RazaoSocial = Texto(t, "sNomeTomador");
    tom.Endereco.xMunicipio = Texto(t, "sCidadeTomador");
    tom.Endereco.Endereco = Texto(t, "sEnderecoTomador");
    tom.Endereco.UF = Texto(t, "sUfTomador");
    tom.Contato.Email = Texto(t, "sEmailTomador");
    tom.TomadorExterior = Texto(t, "sTipoTomador") == "E" ? snSim : snNao;
  }
  v.AliquotaIr = Decimal(e, "nIrAliquota");
  v.ValorIr = Decimal(e, "nIrValor");
  v.ValorPis = Decimal(e, "nPisPasep");
  v.ValorCofins = Decimal(e, "nCofins");
  v.ValorInss = Decimal(e, "nInss");
  v.ValorCsll = Decimal(e, "nCsll");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;

  if (const TRUViXmlNode* itens = Filho(e, "tItens")) {
    for (const TRUViXmlNode* i : abrasf::Filhos(itens, "Itens")) {
      TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
      it.ItemListaServico = NormatizarItemListaServico(Texto(i, "iServico"));
      it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
      it.ValorUnitario = Decimal(i, "nValorServico");
      it.Descricao = ComQuebras(Texto(i, "sDescricao"));
      it.Aliquota = Decimal(i, "nAliquota");
      it.ValorISS = Decimal(i, "nValorIss");
      it.ValorTotal = Decimal(i, "nValorTotal");
      // No unit value, no quantity to derive (a division by zero otherwise).
      it.Quantidade = it.ValorUnitario != 0 ? it.ValorTotal / it.ValorUnitario : 0;
      n.Servico.CodigoCnae = Texto(i, "sCNAE");
    }
  }
  std::string obs;
  for (int i = 1; i <= kMaxObservacoesSimple; ++i)
    obs += Texto(e, ("sObservacao" + std::to_string(i)).c_str());
  n.OutrasInformacoes = ComQuebras(obs);
  LerCampoLink();
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceSimple::TRUViNFSeXWebserviceSimple(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceSimple::MontarDadosLogin() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<tem:iCMC>" + EscaparValorXml(e.InscMun) + "</tem:iCMC><tem:sLogin>" +
         EscaparValorXml(e.WSUser) + "</tem:sLogin><tem:sSenha>" + EscaparValorXml(e.WSSenha) +
         "</tem:sSenha>";
}

std::string TRUViNFSeXWebserviceSimple::Chamar(const std::string& operacao,
                                               const std::string& aMSG, bool loginAntes) {
  SetMsgOrig(aMSG);
  const std::string login = MontarDadosLogin();
  return Executar("",
                  "<tem:" + operacao + " xmlns:tem=\"" + ns_ + "\">" +
                      (loginAntes ? login + aMSG : aMSG + login) + "</tem:" + operacao + ">",
                  {operacao + "Result"}, {});
}

std::string TRUViNFSeXWebserviceSimple::RecepcionarSincrono(const std::string&,
                                                            const std::string& m) {
  return Chamar("LeRPSeGravaNota", m, false);
}
std::string TRUViNFSeXWebserviceSimple::ConsultarNFSePorRps(const std::string&,
                                                            const std::string& m) {
  return Chamar("ConsultaNotaporRPS", m, true);
}
std::string TRUViNFSeXWebserviceSimple::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar("ConsultaNota", m, true);
}
std::string TRUViNFSeXWebserviceSimple::ConsultarNFSePorFaixa(const std::string&,
                                                              const std::string& m) {
  return Chamar("ListarNotas", m, true);
}
std::string TRUViNFSeXWebserviceSimple::Cancelar(const std::string&, const std::string& m) {
  return Chamar("CancelarNota", m, false);
}

std::string TRUViNFSeXWebserviceSimple::TratarXmlRetornado(const std::string& aXML) {
  return dfe::RemoverPrefixosPadrao(dfe::NormalizarQuebrasLinha(
      dfe::RemoverEspacosEntreTags(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML))));
}

// ---- Provider -------------------------------------------------------------------------------

std::string TRUViNFSeProviderSimple::NameSpace() {
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string configurado = rtl::Trim(
      Owner().Configuracoes().WebServices().AmbienteCodigo() == 1 ? ws.Producao.NameSpace
                                                                  : ws.Homologacao.NameSpace);
  return configurado.empty() ? kNameSpaceSimple : configurado;
}

void TRUViNFSeProviderSimple::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteSincrono;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarLoteSincrono = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  g.ElementosSecretos = {"sSenha"};
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSimple::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Simple>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSimple::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Simple>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSimple::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSimple>(Owner(), metodo, URLObrigatoria(metodo),
                                                      NameSpace());
}

std::string TRUViNFSeProviderSimple::CnpjEmitente() const {
  return LetrasEDigitosMaiusculos(Owner().Configuracoes().Geral().Emitente().CNPJ);
}

std::string TRUViNFSeProviderSimple::TipoTributacaoRPSToStr(TTipoTributacaoRPS t) {
  for (const TCodigoTributacaoSimple& c : kTributacaoSimple)
    if (c.tipo == t) return c.codigo;
  return "";
}

TTipoTributacaoRPS TRUViNFSeProviderSimple::StrToTipoTributacaoRPS(bool& ok, const std::string& s) {
  for (const TCodigoTributacaoSimple& c : kTributacaoSimple)
    if (rtl::SameText(c.codigo, s)) {
      ok = true;
      return c.tipo;
    }
  ok = false;
  return ttTribnoMun;
}

void TRUViNFSeProviderSimple::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r, const std::string&,
                                                  const std::string&) {
  std::vector<TRUViXmlNode*> lista = Filhos(raiz, "Nota");
  if (lista.empty()) lista = Filhos(raiz, "CancelamentoNota");
  for (const TRUViXmlNode* m : lista) {
    std::string texto = Texto(m, "sRetorno");
    if (texto.empty()) texto = Texto(m, "sRetornoCanc");
    if (texto != "Atualizado OK" && texto != "Nota Cancelada") AdicionarErro(r, "", texto);
  }
}

void TRUViNFSeProviderSimple::LerNotas(TNFSeWebserviceResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "", "");
    const std::vector<TRUViXmlNode*> notas = Filhos(&raiz, "Nota");
    if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* no : notas) {
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByNFSe(Texto(no, "iNota")), no->OuterXml());
      SalvarArquivoNFSe(nota);
    }
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSimple::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = "<tNota>" + p.Xml + "</tNota>";
}

void TRUViNFSeProviderSimple::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) { LerMensagensRetorno(&raiz, r, "", ""); });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSimple::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  // The component's query by RPS fills the response's number, not InfConsultaNFSe's.
  const std::string& numero = i.NumeroRps.empty() ? r.NumeroRps : i.NumeroRps;
  if (numero.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (i.DataRecibo == 0) return AdicionarErro(r, "X136", "Data de Recibo não informada.");
  r.ArquivoEnvio = ElementoEscapado("iRPS", numero) + ElementoEscapado("sCPFCNPJ", CnpjEmitente()) +
                   ElementoEscapado("dDataRecibo", DataSimple(i.DataRecibo));
}

void TRUViNFSeProviderSimple::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerNotas(r);
}

void TRUViNFSeProviderSimple::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.tpConsulta == tcPorFaixa || i.tpConsulta == tcPorPeriodo)
    return PrepararConsultaNFSePorFaixa(r);
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio =
      ElementoEscapado("iNota", i.NumeroIniNFSe) + ElementoEscapado("sCPFCNPJ", CnpjEmitente());
}

void TRUViNFSeProviderSimple::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TtpConsulta tipo = r.InfConsultaNFSe.tpConsulta;
  if (tipo == tcPorFaixa || tipo == tcPorPeriodo) return TratarRetornoConsultaNFSePorFaixa(r);
  LerNotas(r);
}

void TRUViNFSeProviderSimple::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.DataInicial == 0) return AdicionarErro(r, "X115", "Data Inicial não informada.");
  if (i.DataFinal == 0) return AdicionarErro(r, "X116", "Data Final não informada.");
  r.Metodo = tmConsultarNFSePorFaixa;
  r.ArquivoEnvio = ElementoEscapado("dDataInicial", DataSimple(i.DataInicial)) +
                   ElementoEscapado("dDataFinal", DataSimple(i.DataFinal)) +
                   ElementoEscapado("sCPFCNPJ", CnpjEmitente());
}

void TRUViNFSeProviderSimple::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  LerNotas(r);
}

void TRUViNFSeProviderSimple::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<tCancelamentoNota><CancelamentoNota><sRetornoCanc></sRetornoCanc>" +
                   ElementoEscapado("sContribuinteCanc", CnpjEmitente()) +
                   ElementoEscapado("iNotaCanc", c.NumeroNFSe) +
                   ElementoEscapado("sSerieCanc", c.SerieNFSe) +
                   ElementoEscapado("dDataCancelamento", DataSimple(rtl::Date())) +
                   ElementoEscapado("sMotivoCanc", c.MotCancelamento) +
                   "</CancelamentoNota></tCancelamentoNota>";
}

void TRUViNFSeProviderSimple::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) { LerMensagensRetorno(&raiz, r, "", ""); });
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse
