#include "fiscal/nfse/providers/sigiss_proprio.h"

#include <cctype>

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
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

constexpr const char* kNameSpaceSigISS = "urn:sigiss_ws";

std::string SituacaoTribSigISS(TSituacaoTrib s) {
  switch (s) {
    case tsTributadaNoPrestador: return "tp";
    case tsTibutadaNoTomador: return "tt";
    case tsIsenta: return "is";
    case tsImune: return "im";
    case tsNaoTributada: return "nt";
    default: return "";
  }
}

std::string TipoRpsSigISS(TTipoRPS t) {
  switch (t) {
    case trRPS: return "1";
    case trNFConjugada: return "2";
    case trCupom: return "3";
    default: return "0";
  }
}

std::string SimNaoSigISS(TnfseSimNao s) { return s == snSim ? "1" : "2"; }

// "dd", "mm" or "yyyy" of a date; "" for none.
std::string ParteDataSigISS(const char* formato, rtl::TDateTime d) {
  return d == 0 ? std::string() : rtl::FormatDateTime(formato, d);
}

bool InofensivoSigISS(const std::string& texto) {
  return texto.empty() || texto == "Sem erros" || texto.find("sucesso") != std::string::npos;
}

// "yyyymmddhhnnss" of the text's digits; 0 when they make no date.
rtl::TDateTime DataHoraCompactaSigISS(const std::string& texto) {
  const std::string d = rtl::OnlyNumber(texto);
  if (d.size() < 8) return 0;
  const auto parte = [&](std::size_t i, std::size_t n) {
    return i + n <= d.size() ? rtl::StrToIntDef(d.substr(i, n), 0) : 0;
  };
  rtl::TDateTime data = 0;
  if (!rtl::TryEncodeDate(parte(0, 4), parte(4, 2), parte(6, 2), data)) return 0;
  rtl::TDateTime hora = 0;
  if (rtl::TryEncodeTime(parte(8, 2), parte(10, 2), parte(12, 2), 0, hora)) data += hora;
  return data;
}

// The first 11 characters of an Internet date ("14 Mar 2024", "Thu, 14 Mar"): a number below
// 32 the day, a month name the month, a larger number the year; day 1, January, 1980 by
// default.
rtl::TDateTime DataRfc822SigISS(const std::string& texto) {
  static const char* const kMeses[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};
  int dia = 1, mes = 1, ano = 1980;
  std::string token;
  const std::string s = texto.substr(0, 11) + " ";
  for (const char c : s) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      token += c;
      continue;
    }
    if (token.empty()) continue;
    if (std::isdigit(static_cast<unsigned char>(token[0]))) {
      const int n = rtl::StrToIntDef(token, 0);
      (n < 32 ? dia : ano) = n;
    } else {
      const std::string t = rtl::LowerCase(token.substr(0, 3));
      for (int i = 0; i < 12; ++i)
        if (t == kMeses[i]) mes = i + 1;
    }
    token.clear();
  }
  rtl::TDateTime d = 0;
  return rtl::TryEncodeDate(ano, mes, dia, d) ? d : 0;
}

}  // namespace

// ---- Writers --------------------------------------------------------------------------------

TRUViXmlNode& TNFSeW_SigISS::IniciarDocumento() {
  DefinirOpcoes();
  Opcoes().DecimalChar = ',';
  ListaDeAlertas().Clear();
  Document().Clear();
  TNoXml raiz = CriarElemento("GerarNota");
  raiz->SetNamespace(Provider().GetConfigMsgDados().XmlRps.xmlns);
  Document().SetRoot(std::move(raiz));
  TNFSe& n = NFSe();
  const std::string id = std::string(15, '0') + rtl::OnlyNumber(n.IdentificacaoRps.Numero) +
                         n.IdentificacaoRps.Serie;
  n.InfID.ID = id.substr(id.size() - 15);
  return *Document().Root();
}

bool TNFSeW_SigISS::GerarXml() {
  TRUViXmlNode& raiz = IniciarDocumento();
  Anexar(raiz, GerarDescricaoRps());
  return true;
}

void TNFSeW_SigISS::GerarServico(TRUViXmlNode& e) {
  const TNFSe& n = NFSe();
  Campo(e, tcStr, "#1", "servico", 1, 15, 1, rtl::OnlyNumber(n.Servico.ItemListaServico));
  Campo(e, tcStr, "#1", "codigo_obra", 1, 15, 0, n.ConstrucaoCivil.CodigoObra, "Código da Obra");
  Campo(e, tcStr, "#1", "obra_art", 1, 15, 0, n.ConstrucaoCivil.Art, "Arte");
  Campo(e, tcStr, "#1", "situacao", 1, 2, 1, SituacaoTribSigISS(n.SituacaoTrib));
  Campo(e, tcDe4, "#1", "valor", 1, 15, 1, n.Servico.Valores.ValorServicos);
  Campo(e, tcDe4, "#1", "base", 1, 15, 1, n.Servico.Valores.BaseCalculo);
}

void TNFSeW_SigISS::GerarTomador(TRUViXmlNode& e, bool fantasia) {
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  CampoComQuebras(e, "#1", "descricaoNF", 1, 150, 1, n.Servico.Discriminacao);
  Campo(e, tcStr, "#1", "tomador_tipo", 1, 1, 1,
        std::to_string(static_cast<int>(t.IdentificacaoTomador.Tipo) + 1));
  Campo(e, tcStr, "#1", "tomador_cnpj", 1, 15, 1, rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
  Campo(e, tcStr, "#1", "tomador_email", 1, 100, 0, t.Contato.Email);
  Campo(e, tcStr, "#1", "tomador_ie", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(e, tcStr, "#1", "tomador_im", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(e, tcStr, "#1", "tomador_razao", 1, 100, 1, t.RazaoSocial);
  if (fantasia) Campo(e, tcStr, "#1", "tomador_fantasia", 1, 100, 1, t.NomeFantasia);
  Campo(e, tcStr, "#1", "tomador_endereco", 1, 100, 1, t.Endereco.Endereco);
  Campo(e, tcStr, "#1", "tomador_numero", 1, 100, 1, t.Endereco.Numero);
  Campo(e, tcStr, "#1", "tomador_complemento", 1, 50, 0, t.Endereco.Complemento);
  Campo(e, tcStr, "#1", "tomador_bairro", 1, 100, 1, t.Endereco.Bairro);
  Campo(e, tcStr, "#1", "tomador_CEP", 1, 8, 1, rtl::OnlyNumber(t.Endereco.CEP));
  Campo(e, tcStr, "#1", "tomador_cod_cidade", 1, 7, 1, rtl::OnlyNumber(t.Endereco.CodigoMunicipio));
  Campo(e, tcStr, "#1", "tomador_fone", 1, 15, 0, t.Contato.Telefone);
}

void TNFSeW_SigISS::GerarRps(TRUViXmlNode& e, const char* prefixoData) {
  const TNFSe& n = NFSe();
  const std::string p = prefixoData;
  if (p == "rps_") {
    Campo(e, tcStr, "#1", "rps_num", 1, 15, 0, rtl::OnlyNumber(n.IdentificacaoRps.Numero));
    Campo(e, tcStr, "#1", "rps_serie", 1, 3, 0, n.IdentificacaoRps.Serie);
    Campo(e, tcStr, "#1", "rps_tipo", 1, 1, 0, TipoRpsSigISS(n.IdentificacaoRps.Tipo));
  }
  const std::string fim = p == "rps_" ? "" : "_prest_servico";
  const std::string ini = p == "rps_" ? "rps_" : "";
  Campo(e, tcStr, "#1", ini + "dia" + fim, 1, 2, 0, ParteDataSigISS("dd", n.DataEmissaoRps));
  Campo(e, tcStr, "#1", ini + "mes" + fim, 1, 2, 0, ParteDataSigISS("mm", n.DataEmissaoRps));
  Campo(e, tcStr, "#1", ini + "ano" + fim, 1, 4, 0, ParteDataSigISS("yyyy", n.DataEmissaoRps));
}

void TNFSeW_SigISS::GerarRetencoes(TRUViXmlNode& e) {
  const TValores& v = NFSe().Servico.Valores;
  Campo(e, tcStr, "#1", "retencao_pis", 1, 1, 0, SimNaoSigISS(v.RetidoPis), "Valor do PIS");
  Campo(e, tcStr, "#1", "retencao_cofins", 1, 1, 0, SimNaoSigISS(v.RetidoCofins), "Valor do COFINS");
  Campo(e, tcStr, "#1", "retencao_csll", 1, 1, 0, SimNaoSigISS(v.RetidoCsll), "Valor do CSLL");
}

void TNFSeW_SigISS::GerarComExterior(TRUViXmlNode& e) {
  const TNFSe& n = NFSe();
  const TComExterior& x = n.Servico.comExt;
  Campo(e, tcStr, "#1", "xnbs", 1, 200, 0, n.infNFSe.xNBS);
  Campo(e, tcStr, "#1", "dps_serv_cnbs", 9, 9, 0, n.Servico.CodigoNBS);
  Campo(e, tcStr, "#1", "dps_serv_mdprestacao", 1, 1, 0, mdPrestacaoToStr(x.mdPrestacao));
  Campo(e, tcStr, "#1", "dps_serv_mecafcomexp", 2, 2, 0, mecAFComexPToStr(x.mecAFComexP));
  Campo(e, tcStr, "#1", "dps_serv_mecafcomext", 2, 2, 0, mecAFComexTToStr(x.mecAFComexT));
  Campo(e, tcStr, "#1", "dps_serv_vincprest", 1, 1, 0, vincPrestToStr(x.vincPrest));
  Campo(e, tcInt, "#1", "dps_serv_tpmoeda", 1, 1, 0, x.tpMoeda);
  Campo(e, tcDe2, "#1", "dps_serv_vservmoeda", 1, 15, 0, x.vServMoeda);
  Campo(e, tcStr, "#1", "dps_serv_movtempbens", 1, 1, 0, MovTempBensToStr(x.movTempBens));
  Campo(e, tcInt, "#1", "dps_serv_mdic", 1, 1, 0, x.mdic);
}

TNoXml TNFSeW_SigISS::GerarDescricaoRps() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml g = CriarElemento("DescricaoRps");
  TRUViXmlNode& e = *g;
  Campo(e, tcStr, "#1", "ccm", 1, 15, 0,
        rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  Campo(e, tcStr, "#2", "cnpj", 1, 14, 1, rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Campo(e, tcStr, "#2", "senha", 1, 10, 1, Senha, "Senha");
  Campo(e, tcStr, "#2", "crc", 1, 10, 1, n.Prestador.crc);
  Campo(e, tcStr, "#2", "crc_estado", 1, 2, 1, n.Prestador.crc_estado);
  Campo(e, tcDe4, "#2", "aliquota_simples", 1, 15, 0, v.AliquotaSN);
  Campo(e, tcInt, "#1", "id_sis_legado", 1, 15, 0, n.id_sis_legado);
  GerarServico(e);
  GerarTomador(e, true);
  const bool conjugada = n.IdentificacaoRps.Tipo == trNFConjugada;
  if (!conjugada) GerarRps(e, "rps_");
  Campo(e, tcStr, "#1", "rps_substituido", 1, 15, 1, rtl::OnlyNumber(n.RpsSubstituido.Numero),
        "Numero do RPS Substituido");
  Campo(e, tcStr, "#1", "outro_municipio", 1, 60, 0, n.Servico.xMunicipioIncidencia);
  Campo(e, tcStr, "#1", "cod_outro_municipio", 1, 7, 0, rtl::OnlyNumber(n.Servico.CodigoMunicipio));
  Campo(e, tcDe4, "#1", "retencao_iss", 1, 15, 1, v.ValorIssRetido);
  GerarRetencoes(e);
  Campo(e, tcDe4, "#1", "pis", 1, 15, 1, v.ValorPis);
  Campo(e, tcDe4, "#1", "cofins", 1, 15, 1, v.ValorCofins);
  Campo(e, tcDe4, "#1", "inss", 1, 15, 1, v.ValorInss);
  Campo(e, tcDe4, "#1", "irrf", 1, 15, 1, v.ValorIr);
  Campo(e, tcDe4, "#1", "csll", 1, 15, 1, v.ValorCsll);
  if (conjugada) GerarRps(e, "prest");
  GerarComExterior(e);
  return g;
}

TNoXml TNFSeW_SigISS103::GerarDescricaoRps() {
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  TNoXml g = CriarElemento("DescricaoRps");
  TRUViXmlNode& e = *g;
  Campo(e, tcStr, "#1", "ccm", 1, 15, 0,
        rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal));
  Campo(e, tcStr, "#2", "cnpj", 1, 14, 1, rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj));
  Campo(e, tcStr, "#2", "cpf", 1, 14, 1, rtl::OnlyNumber(Usuario));
  Campo(e, tcStr, "#2", "senha", 1, 10, 1, Senha, "Senha");
  Campo(e, tcDe2, "#2", "aliquota", 1, 15, 1, v.Aliquota);
  GerarServico(e);
  Campo(e, tcDe4, "#1", "ir", 1, 15, 0, v.ValorIr);
  Campo(e, tcDe4, "#1", "pis", 1, 15, 0, v.ValorPis);
  Campo(e, tcDe4, "#1", "cofins", 1, 15, 0, v.ValorCofins);
  Campo(e, tcDe4, "#1", "csll", 1, 15, 0, v.ValorCsll);
  Campo(e, tcDe4, "#1", "inss", 1, 15, 0, v.ValorInss);
  Campo(e, tcDe4, "#1", "retencao_iss", 1, 15, 0, v.ValorIssRetido);
  GerarRetencoes(e);
  Campo(e, tcStr, "#1", "cod_municipio_prestacao_servico", 1, 7, 0,
        rtl::OnlyNumber(n.Servico.CodigoMunicipio), "Código IBGE do município");
  Campo(e, tcInt, "#1", "cod_pais_prestacao_servico", 4, 4, 0, n.Servico.CodigoPais,
        "Código do País");
  Campo(e, tcInt, "#1", "cod_municipio_incidencia", 7, 7, 0, n.Servico.MunicipioIncidencia,
        "Municipio de Incidencia");
  GerarTomador(e, false);
  GerarRps(e, "rps_");
  Campo(e, tcStr, "#1", "rps_substituido", 1, 15, 1, rtl::OnlyNumber(n.RpsSubstituido.Numero),
        "Numero do RPS Substituido");
  GerarComExterior(e);
  return g;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_SigISS::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  const std::string nome = raiz.LocalName();
  if (nome == "GerarNota" || Filho(&raiz, "DescricaoRps") != nullptr)
    tpXML = txmlRPS;
  else if (nome == "EspelhoNfse")
    tpXML = txmlEspelho;
  else
    tpXML = txmlNFSe;
  NFSe().tpXML = tpXML;
  bool ok = true;
  if (tpXML == txmlNFSe)
    ok = LerXmlNfse(raiz);
  else if (tpXML == txmlEspelho)
    ok = LerXmlEspelho(raiz);
  else
    ok = LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_SigISS::LerXmlRps(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  TValores& v = n.Servico.Valores;
  if (const TRUViXmlNode* p = Filho(&raiz, "DadosPrestador")) {
    n.Prestador.crc = Texto(p, "crc");
    n.Prestador.crc_estado = Texto(p, "crc_estado");
    n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(p, "cnpj");
    v.AliquotaSN = Decimal(p, "aliquota_simples");
  }
  const TRUViXmlNode* e = Filho(&raiz, "DescricaoRps");
  if (e == nullptr) return true;
  if (Filho(e, "crc") != nullptr) n.Prestador.crc = Texto(e, "crc");
  if (Filho(e, "crc_estado") != nullptr) n.Prestador.crc_estado = Texto(e, "crc_estado");
  if (Filho(e, "cnpj") != nullptr) n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(e, "cnpj");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(e, "ccm");
  if (Filho(e, "aliquota_simples") != nullptr) v.AliquotaSN = Decimal(e, "aliquota_simples");
  n.id_sis_legado = rtl::StrToIntDef(Texto(e, "id_sis_legado"), 0);
  const std::string situacao = Texto(e, "situacao");
  const std::pair<const char*, TSituacaoTrib> situacoes[] = {
      {"tp", tsTributadaNoPrestador}, {"tt", tsTibutadaNoTomador}, {"is", tsIsenta},
      {"im", tsImune},                {"nt", tsNaoTributada}};
  for (const auto& [codigo, valor] : situacoes)
    if (situacao == codigo) n.SituacaoTrib = valor;
  n.Servico.Discriminacao = ComQuebras(Texto(e, "descricaoNF"));
  n.Servico.CodigoNBS = Texto(e, "dps_serv_cnbs");
  n.infNFSe.xNBS = Texto(e, "xnbs");
  const std::string servico = Texto(e, "servico");
  n.Servico.ItemListaServico =
      servico.empty() ? std::string() : std::to_string(rtl::StrToIntDef(servico, 0));
  n.Servico.MunicipioIncidencia = Inteiro(e, "codigo_cidade_local_servico");
  n.Servico.CodigoMunicipio = Texto(e, "cod_outro_municipio");
  v.ValorServicos = Decimal(e, "valor", tcDe4);
  v.BaseCalculo = Decimal(e, "base", tcDe4);
  v.ValorInss = Decimal(e, "valor_inss", tcDe4);
  v.ValorIr = Decimal(e, "valor_ir", tcDe4);
  v.ValorPis = Decimal(e, "valor_pis", tcDe4);
  v.ValorCofins = Decimal(e, "valor_cofins", tcDe4);
  v.ValorCsll = Decimal(e, "valor_csll", tcDe4);
  TDadosTomador& t = n.Tomador;
  const int tipo = rtl::StrToIntDef(Texto(e, "tomador_tipo"), 0);
  if (tipo >= 1 && tipo <= 5) t.IdentificacaoTomador.Tipo = static_cast<TTipoPessoa>(tipo - 1);
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "tomador_cnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(e, "tomador_ie");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(e, "tomador_im");
  t.Contato.Email = Texto(e, "tomador_email");
  t.Contato.Telefone = Texto(e, "tomador_fone");
  t.RazaoSocial = Texto(e, "tomador_razao");
  t.NomeFantasia = Texto(e, "tomador_fantasia");
  t.Endereco.Endereco = Texto(e, "tomador_endereco");
  t.Endereco.Numero = Texto(e, "tomador_numero");
  t.Endereco.Complemento = Texto(e, "tomador_complemento");
  t.Endereco.Bairro = Texto(e, "tomador_bairro");
  t.Endereco.CEP = Texto(e, "tomador_CEP");
  t.Endereco.CodigoMunicipio = Texto(e, "tomador_cod_cidade");
  std::string uf;
  t.Endereco.xMunicipio =
      ObterNomeMunicipioUF(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf);
  if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
  n.IdentificacaoRps.Numero = Texto(e, "rps_num");
  n.IdentificacaoRps.Serie = Texto(e, "rps_serie");
  // A date that does not parse stays empty: today's date would be a false emission date.
  n.DataEmissaoRps = DataHoraBrasil(Texto(e, "rps_dia") + "/" + Texto(e, "rps_mes") + "/" +
                                    Texto(e, "rps_ano"));
  return true;
}

bool TNFSeR_SigISS::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.SituacaoNfse = snNormal;
  n.dhRecebimento = rtl::Now();
  const TRUViXmlNode* e = Filho(&raiz, "DadosNota");
  if (e == nullptr) e = &raiz;
  TValores& v = n.Servico.Valores;
  n.id_sis_legado = rtl::StrToIntDef(Texto(e, "id_sis_legado"), 0);
  n.CodigoVerificacao = Texto(e, "autenticidade");
  n.Numero = Texto(e, "nota");
  n.DataEmissao = DataHoraCompactaSigISS(Texto(e, "dt_conversao"));
  if (Filho(e, "emissao_rps") != nullptr) n.DataEmissaoRps = DataRfc822SigISS(Texto(e, "emissao_rps"));
  n.Link = rtl::StringReplace(Texto(e, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
  const std::string status = Texto(e, "StatusNFe");
  if (status == "Cancelada" || status == "2") n.SituacaoNfse = snCancelado;
  n.OptanteSimplesNacional = Texto(e, "OpcaoSimples") == "NAO" ? snNao : snSim;
  n.ValoresNfse.ValorLiquidoNfse = Decimal(e, "valor");
  n.ValoresNfse.BaseCalculo = Decimal(e, "base");
  n.ValoresNfse.Aliquota = Decimal(e, "aliquota_atividade");
  n.ValoresNfse.ValorIss = Decimal(e, "iss");
  n.Servico.ItemListaServico = Texto(e, "servico");
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);
  n.Servico.Discriminacao = ComQuebras(Texto(e, "descricao"));
  v.ValorServicos = n.ValoresNfse.ValorLiquidoNfse;
  v.BaseCalculo = v.ValorServicos;
  v.Aliquota = n.ValoresNfse.Aliquota;
  v.ValorIss = n.ValoresNfse.ValorIss;
  const std::string retido = Texto(e, "ISSRetido");
  if (retido == "NAO") {
    v.IssRetido = stNormal;
  } else {
    v.IssRetido = stRetencao;
    v.ValorIssRetido = rtl::StrToFloatDef(rtl::StringReplace(retido, ",", ".", rtl::rfReplaceAll),
                                          0, rtl::TFormatSettings::Invariant());
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - (v.RetencoesFederais + v.ValorDeducoes +
                                          v.ValorIssRetido + v.DescontoCondicionado +
                                          v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(e, "prestador_razao");
  p.Endereco.Endereco = Texto(e, "prestador_endereco");
  p.Endereco.Numero = Texto(e, "prestador_numero");
  p.Endereco.Complemento = Texto(e, "prestador_complemento");
  p.Endereco.Bairro = Texto(e, "prestador_bairro");
  p.Endereco.xMunicipio = Texto(e, "prestador_cidade");
  p.Endereco.UF = Texto(e, "prestador_estado");
  p.Endereco.CEP = Texto(e, "prestador_cep");
  p.Contato.Email = Texto(e, "prestador_email");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(e, "razao_tomador");
  t.IdentificacaoTomador.CpfCnpj = Texto(e, "cnpj_tomador");
  t.Endereco.Endereco = Texto(e, "endereco_tomador");
  t.Endereco.Numero = Texto(e, "numero_tomador");
  t.Endereco.Complemento = Texto(e, "complemento_tomador");
  t.Endereco.Bairro = Texto(e, "bairro_tomador");
  t.Endereco.xMunicipio = Texto(e, "cidade_tomador");
  t.Endereco.UF = Texto(e, "estado_tomador");
  t.Endereco.CEP = Texto(e, "cep_tomador");
  t.Contato.Email = Texto(e, "email_tomador");
  return true;
}

bool TNFSeR_SigISS::LerXmlEspelho(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* nfse = Filho(&raiz, "Nfse");
  if (nfse == nullptr) return true;
  TNFSe& n = NFSe();
  if (const TRUViXmlNode* i = Filho(nfse, "IdentificacaoNfse")) {
    n.DataEmissao = DataHora(i, "DataEmissao", dfe::tcDat);
    n.dhRecebimento = n.DataEmissao;
    n.Numero = Texto(i, "Numero");
    n.CodigoVerificacao = Texto(i, "CodigoVerificacao");
    n.Link = rtl::StringReplace(Texto(i, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    n.SituacaoNfse = Texto(i, "StatusNfse") == "1" ? snNormal : snCancelado;
  }
  const TRUViXmlNode* d = Filho(nfse, "DadosNfse");
  if (d == nullptr) return true;
  std::string uf;
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(d, "PrestadorRazaoSocial");
  p.NomeFantasia = Texto(d, "PrestadorNomeFantasia");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "PrestadorInscricaoMunicipal");
  p.IdentificacaoPrestador.CpfCnpj = Texto(d, "PrestadorCnpj");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(d, "PrestadorInscricaoEstadual");
  p.Endereco.Endereco = Texto(d, "PrestadorEndereco");
  p.Endereco.Numero = Texto(d, "PrestadorNumero");
  p.Endereco.Complemento = Texto(d, "PrestadorComplemento");
  p.Endereco.Bairro = Texto(d, "PrestadorBairro");
  p.Endereco.CodigoMunicipio = Texto(d, "PrestadorCodigoMunicipio");
  p.Endereco.UF = Texto(d, "PrestadorUf");
  p.Endereco.CEP = Texto(d, "PrestadorCep");
  p.Endereco.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(p.Endereco.CodigoMunicipio, 0), uf);
  if (p.Endereco.UF.empty()) p.Endereco.UF = uf;
  TValores& v = n.Servico.Valores;
  n.ValoresNfse.ValorLiquidoNfse = Decimal(d, "ValorLiquidoNfse");
  n.ValoresNfse.BaseCalculo = Decimal(d, "BaseCalculo");
  n.ValoresNfse.Aliquota = Decimal(d, "Aliquota");
  n.ValoresNfse.ValorIss = Decimal(d, "ValorIss");
  n.Servico.Discriminacao = ComQuebras(Texto(d, "Discriminacao"));
  v.ValorServicos = Decimal(d, "ValorServicos");
  v.BaseCalculo = n.ValoresNfse.BaseCalculo;
  v.Aliquota = n.ValoresNfse.Aliquota;
  v.ValorIss = n.ValoresNfse.ValorIss;
  v.ValorIr = Decimal(d, "ValorIr");
  v.ValorPis = Decimal(d, "ValorPis");
  v.ValorCofins = Decimal(d, "ValorCofins");
  v.ValorCsll = Decimal(d, "ValorCsll");
  v.ValorInss = Decimal(d, "ValorInss");
  v.IssRetido = Texto(d, "IssRetido") == "false" ? stNormal : stRetencao;
  v.ValorLiquidoNfse = Decimal(d, "ValorLiquidoNfse");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(d, "TomadorRazaoSocial");
  t.NomeFantasia = t.RazaoSocial;
  t.IdentificacaoTomador.CpfCnpj = Texto(d, "TomadorCpfCnpj");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "TomadorInscricaoEstadual");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(d, "TomadorInscricaoMunicipal");
  t.Endereco.Endereco = Texto(d, "TomadorEndereco");
  t.Endereco.Numero = Texto(d, "TomadorNumero");
  t.Endereco.Complemento = Texto(d, "TomadorComplemento");
  t.Endereco.Bairro = Texto(d, "TomadorBairro");
  t.Endereco.CEP = Texto(d, "TomadorCep");
  t.Endereco.CodigoMunicipio = Texto(d, "TomadorCodigoMunicipio");
  t.Endereco.UF = Texto(d, "TomadorUf");
  t.Endereco.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(t.Endereco.CodigoMunicipio, 0), uf);
  if (t.Endereco.UF.empty()) t.Endereco.UF = uf;
  n.OutrasInformacoes = ComQuebras(Texto(d, "Observacoes"));
  n.OptanteSimplesNacional = Texto(d, "OptanteSimplesNacional") == "true" ? snSim : snNao;
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceSigISS::TRUViNFSeXWebserviceSigISS(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::string soapAction)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      soapAction_(std::move(soapAction)) {}

std::string TRUViNFSeXWebserviceSigISS::Chamar(const std::string& operacao,
                                               const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar(soapAction_ + "#" + operacao, aMSG, {},
                  {"xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"",
                   "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"",
                   "xmlns:urn=\"" + EscaparValorXml(soapAction_) + "\""});
}

std::string TRUViNFSeXWebserviceSigISS::GerarNFSe(const std::string&, const std::string& m) {
  return Chamar("GerarNota", m);
}
std::string TRUViNFSeXWebserviceSigISS::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar("ConsultarNotaPrestador", m);
}
std::string TRUViNFSeXWebserviceSigISS103::ConsultarNFSe(const std::string&,
                                                         const std::string& m) {
  return Chamar("ConsultarNfseServicoPrestado", m);
}
std::string TRUViNFSeXWebserviceSigISS::Cancelar(const std::string&, const std::string& m) {
  return Chamar("CancelarNota", m);
}

std::string TRUViNFSeXWebserviceSigISS::TratarXmlRetornado(const std::string& aXML) {
  const std::string corpo =
      TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(RemoverDeclaracaoXML(aXML));
  return dfe::RemoverEspacosEntreTags(
      RemoverDeclaracaoXML(dfe::RemoverPrefixosPadrao(DecodificarEntidadesXml(corpo))));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderSigISS::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.ModoEnvio = meUnitario;
  g.NumMaxRpsEnviar = 1;
  g.UseCertificateHTTP = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.ConsultarNfse = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  DefinirTodosNameSpaces(kNameSpaceSigISS);
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSigISS::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SigISS>(*this);
  w->SetNFSe(aNFSe);
  return w;
}
std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSigISS::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SigISS>(*this);
  r->SetNFSe(aNFSe);
  return r;
}
std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSigISS101::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SigISS101>(*this);
  w->SetNFSe(aNFSe);
  return w;
}
std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSigISS101::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SigISS101>(*this);
  r->SetNFSe(aNFSe);
  return r;
}
std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSigISS103::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SigISS103>(*this);
  w->SetNFSe(aNFSe);
  return w;
}
std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSigISS103::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SigISS103>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSigISS::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const TConfigWebServices& ws = ConfigWebServices();
  return std::make_unique<TRUViNFSeXWebserviceSigISS>(
      Owner(), metodo, url,
      Owner().Configuracoes().WebServices().AmbienteCodigo() == 2 ? ws.Homologacao.SoapAction
                                                                  : ws.Producao.SoapAction);
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSigISS103::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const TConfigWebServices& ws = ConfigWebServices();
  return std::make_unique<TRUViNFSeXWebserviceSigISS103>(
      Owner(), metodo, url,
      Owner().Configuracoes().WebServices().AmbienteCodigo() == 2 ? ws.Homologacao.SoapAction
                                                                  : ws.Producao.SoapAction);
}

std::string TRUViNFSeProviderSigISS::Credencial(const std::string& nome,
                                                const std::string& valor) const {
  return ElementoEscapado(nome, rtl::Trim(valor));
}

std::string TRUViNFSeProviderSigISS::NameSpace103() {
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string ns = rtl::Trim(Owner().Configuracoes().WebServices().AmbienteCodigo() == 2
                                       ? ws.Homologacao.NameSpace
                                       : ws.Producao.NameSpace);
  return ns.empty() ? kNameSpaceSigISS : ns;
}

std::string TRUViNFSeProviderSigISS::LimparXmlRetorno(const std::string& xml) {
  std::string s = xml;
  for (const char* a : {" xmlns:ns1=\"urn:sigiss_ws\"", " xsi:type=\"tns:tcDadosNota\"",
                        " xsi:type=\"tns:tcRetornoNota\"", " xsi:type=\"xsd:int\"",
                        " xsi:type=\"xsd:string\"",
                        " xsi:type=\"SOAP-ENC:Array\" SOAP-ENC:arrayType="
                        "\"tns:tcEstruturaDescricaoErros[1]\"",
                        " xsi:type=\"tns:tcEstruturaDescricaoErros\""})
    s = rtl::StringReplace(s, a, "", rtl::rfReplaceAll);
  return rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll);
}

void TRUViNFSeProviderSigISS::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r,
                                                  const std::string& elementoLista,
                                                  const std::string& elementoMensagem) {
  const TRUViXmlNode* lista = Filho(raiz, elementoLista);
  if (lista == nullptr) lista = Filho(raiz, "Mensagens");
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : Filhos(lista, elementoMensagem)) {
    const std::string id = Texto(m, "id");
    const std::string erro = Texto(m, "DescricaoErro");
    const std::string processo = Texto(m, "DescricaoProcesso");
    // A real DescricaoErro is an error also when DescricaoProcesso is empty.
    const bool real = !InofensivoSigISS(erro) && (processo.empty() || !InofensivoSigISS(processo));
    if (real && (id.empty() || id[0] != 'A'))
      AdicionarErro(r, id, processo.empty() ? erro : processo, erro);
    else if (!processo.empty() || real)
      AdicionarAlerta(r, id, processo.empty() ? erro : processo, erro);
  }
}

void TRUViNFSeProviderSigISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
  OcultarCredenciaisDosRps(Owner().NotasFiscais(), ConfigGeral().ElementosSecretos);
}

void TRUViNFSeProviderSigISS::LerRetornoNota(TNFSeWebserviceResponse& r, bool emissao) {
  if (!r.ArquivoRetorno.empty()) r.ArquivoRetorno = LimparXmlRetorno(r.ArquivoRetorno);
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "DescricaoErros", "item");
    const TRUViXmlNode* ret = Filho(&raiz, "RetornoNota");
    if (ret == nullptr) return;
    r.Situacao = Texto(ret, "Resultado");
    if (emissao) r.Protocolo = Texto(ret, "autenticidade");
    r.NumeroNota = Texto(ret, "Nota");
    r.Link = rtl::StringReplace(Texto(ret, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    // A result other than "1" is a refusal even when no message says why.
    if (r.Situacao != "1" && r.Erros.Count() == 0)
      AdicionarErro(r, r.Situacao, "Resultado do processamento: " + r.Situacao);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSigISS::TratarRetornoEmitir(TNFSeEmiteResponse& r) { LerRetornoNota(r, true); }

void TRUViNFSeProviderSigISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetornoNota(r, false);
}

void TRUViNFSeProviderSigISS::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.NumeroIniNFSe.empty())
    return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = std::string("<ConsultarNotaPrestador xmlns=\"") + kNameSpaceSigISS +
                   "\"><DadosPrestador>" + Credencial("ccm", e.InscMun) +
                   Credencial("cnpj", e.CNPJ) + Credencial("senha", e.WSSenha) +
                   "</DadosPrestador>" + Credencial("Nota", r.InfConsultaNFSe.NumeroIniNFSe) +
                   "</ConsultarNotaPrestador>";
}

void TRUViNFSeProviderSigISS103::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (r.InfConsultaNFSe.NumeroIniNFSe.empty())
    return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (e.WSUser.empty()) return AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<ConsultarNfseServicoPrestado xmlns=\"" + EscaparValorXml(NameSpace103()) +
                   "\"><ConsultarNfseServicoPrestadoEnvio>" + Credencial("ccm", e.InscMun) +
                   Credencial("cnpj", e.CNPJ) + Credencial("cpf", e.WSUser) +
                   Credencial("senha", e.WSSenha) +
                   Credencial("numero_nfse", r.InfConsultaNFSe.NumeroIniNFSe) +
                   "</ConsultarNfseServicoPrestadoEnvio></ConsultarNfseServicoPrestado>";
}

void TRUViNFSeProviderSigISS::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  if (!r.ArquivoRetorno.empty()) r.ArquivoRetorno = LimparXmlRetorno(r.ArquivoRetorno);
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "DescricaoErros", "item");
    const TRUViXmlNode* d = Filho(&raiz, "DadosNota");
    if (d == nullptr) return;
    const std::string rps = Texto(d, "num_rps");
    r.Situacao = Texto(d, "StatusNFe");
    r.NumeroNota = Texto(d, "nota");
    r.CodigoVerificacao = Texto(d, "autenticidade");
    r.Protocolo = r.CodigoVerificacao;
    r.Link = rtl::StringReplace(Texto(d, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
    r.NumeroRps = rps;
    TNotaFiscal& nota = CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(rps), raiz.OuterXml());
    SalvarArquivoNFSe(nota);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSigISS103::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  if (!r.ArquivoRetorno.empty()) r.ArquivoRetorno = LimparXmlRetorno(r.ArquivoRetorno);
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "DescricaoErros", "item");
    const TRUViXmlNode* nfse = Filho(Filho(Filho(&raiz, "RetornoNota"), "EspelhoNfse"), "Nfse");
    if (nfse == nullptr) return;
    if (const TRUViXmlNode* i = Filho(nfse, "IdentificacaoNfse")) {
      r.NumeroNota = Texto(i, "Numero");
      r.CodigoVerificacao = Texto(i, "CodigoVerificacao");
      r.Protocolo = r.CodigoVerificacao;
      r.Link = rtl::StringReplace(Texto(i, "LinkImpressao"), "&amp;", "&", rtl::rfReplaceAll);
      r.Situacao = Texto(i, "StatusNfse");
    }
    const TRUViXmlNode* d = Filho(nfse, "DadosNfse");
    if (d == nullptr) return;
    r.NumeroRps = Texto(d, "RpsNumero");
    TNotaFiscal& nota =
        CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(r.NumeroRps),
                              ConteudoDoElemento(raiz.OuterXml(), "RetornoNota"));
    SalvarArquivoNFSe(nota);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSigISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + kNameSpaceSigISS +
                   "\"><DadosCancelaNota>" + Credencial("ccm", e.InscMun) +
                   Credencial("cnpj", e.CNPJ) + Credencial("senha", e.WSSenha) +
                   Credencial("nota", c.NumeroNFSe) + Credencial("cMotivo", c.CodCancelamento) +
                   Credencial("xMotivo", c.MotCancelamento) + Credencial("email", c.email) +
                   "</DadosCancelaNota></CancelarNota>";
}

void TRUViNFSeProviderSigISS101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = std::string("<CancelarNota xmlns=\"") + kNameSpaceSigISS +
                   "\"><DadosPrestador>" + Credencial("ccm", e.InscMun) +
                   Credencial("cnpj", e.CNPJ) + Credencial("senha", e.WSSenha) +
                   "</DadosPrestador><DescricaoCancelaNota>" + Credencial("nota", c.NumeroNFSe) +
                   Credencial("cMotivo", c.CodCancelamento) +
                   Credencial("xMotivo", c.MotCancelamento) + Credencial("email", c.email) +
                   "</DescricaoCancelaNota></CancelarNota>";
}

void TRUViNFSeProviderSigISS103::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  r.ArquivoEnvio = "<CancelarNota xmlns=\"" + EscaparValorXml(NameSpace103()) +
                   "\"><DescricaoCancelaNota>" + Credencial("ccm", e.InscMun) +
                   Credencial("cnpj", e.CNPJ) + Credencial("cpf", e.WSUser) +
                   Credencial("senha", e.WSSenha) + Credencial("nota", c.NumeroNFSe) +
                   Credencial("cod_cancelamento", c.CodCancelamento) +
                   Credencial("email", c.email) + "</DescricaoCancelaNota></CancelarNota>";
}

}  // namespace nfse
