#include "fiscal/nfse/providers/sigissweb_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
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
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDe2;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::Texto;
using detail::TPar;

namespace {

constexpr const char* kDeclaracaoSigISSWeb = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
constexpr const char* kSucessoSigISSWeb = "Operação concluída com sucesso";

constexpr TPar<TTributacao> kTributacaoSigISSWeb[] = {
    {"1", ttIsentaISS},        {"2", ttImune},          {"3", ttExigibilidadeSusp},
    {"4", ttTributavel},       {"5", ttNaoIncidencianoMunic}, {"6", ttTributavelSN},
    {"7", ttTributavelFixo},   {"8", ttNaoTributavel},  {"9", ttMEI}};
constexpr TPar<TTributacao> kTributacaoSigISSWebDescricao[] = {
    {"1 - Isenta de ISS", ttIsentaISS},
    {"2 - Imune", ttImune},
    {"3 - Exigibilidade Susp.Dec.J/Proc.A", ttExigibilidadeSusp},
    {"4 - Tributável", ttTributavel},
    {"5 - Não Incidência no Município", ttNaoIncidencianoMunic},
    {"6 - Tributável S.N.", ttTributavelSN},
    {"7 - Tributável Fixo", ttTributavelFixo},
    {"8 - Não Tributável", ttNaoTributavel},
    {"9 - Micro Empreendedor Individual(MEI)", ttMEI}};

std::string IndicadorSigISSWeb(dfe::TIndicador i) { return i == dfe::tiSim ? "1" : "0"; }

std::string DataSigISSWeb(rtl::TDateTime d) {
  return d > 0 ? rtl::FormatDateTime("dd/mm/yyyy", d) : std::string();
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_SigISSWeb::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  Opcoes().DecimalChar = ',';
}

bool TNFSeW_SigISSWeb::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("notafiscal"));
  TRUViXmlNode& r = *Document().Root();
  const TNFSe& n = NFSe();
  const TValores& v = n.Servico.Valores;
  const TIdentificacao& it = n.Tomador.IdentificacaoTomador;
  const TEndereco& et = n.Tomador.Endereco;
  const auto texto = [&](const char* tag, int min, int max, const std::string& valor,
                         int ocorrencias = 1) {
    Campo(r, tcStr, "#1", tag, min, max, ocorrencias, valor);
  };
  const auto valor = [&](const char* tag, double x) { Campo(r, tcDe2, "#1", tag, 1, 15, 1, x); };
  // A base is sent only with its tax.
  const auto base = [&](double imposto) { return imposto > 0 ? v.BaseCalculo : 0.0; };

  texto("cnpj_cpf_prestador", 11, 14, n.Prestador.IdentificacaoPrestador.CpfCnpj);
  texto("exterior_dest", 1, 1, it.Nif.empty() ? "0" : "1");
  texto("cnpj_cpf_destinatario", 11, 14, it.Nif.empty() ? it.CpfCnpj : it.Nif);
  texto("pessoa_destinatario", 1, 1, it.Tipo == tpPF ? "F" : "J");
  texto("ie_destinatario", 1, 16, it.InscricaoEstadual);
  texto("im_destinatario", 1, 16, it.InscricaoMunicipal);
  texto("razao_social_destinatario", 1, 60, n.Tomador.RazaoSocial);
  texto("endereco_destinatario", 1, 60, et.Endereco);
  texto("numero_ende_destinatario", 1, 10, et.Numero);
  texto("complemento_ende_destinatario", 1, 60, et.Complemento);
  texto("bairro_destinatario", 1, 60, et.Bairro);
  texto("cep_destinatario", 1, 8, et.CEP);
  texto("cidade_destinatario", 1, 60, et.xMunicipio);
  texto("uf_destinatario", 2, 2, et.UF);
  texto("pais_destinatario", 1, 60, et.xPais);
  texto("fone_destinatario", 1, 10, n.Tomador.Contato.Telefone, 0);
  texto("email_destinatario", 1, 100, n.Tomador.Contato.Email);
  valor("valor_nf", v.ValorServicos);
  valor("deducao", v.ValorDeducoes);
  valor("valor_servico",
        v.IssRetido == stRetencao ? v.ValorServicos - v.ValorDeducoes : v.ValorLiquidoNfse);
  texto("data_emissao", 10, 10, DataSigISSWeb(n.DataEmissao));
  texto("forma_de_pagamento", 1, 100, n.Servico.xFormaPagamento);
  CampoComQuebras(r, "#1", "descricao", 1, 100, 1, n.Servico.Discriminacao);
  texto("id_codigo_servico", 1, 5,
        FormatarItemServico(n.Servico.ItemListaServico, FormatoItemListaServico));
  texto("cancelada", 1, 1, "N");
  texto("iss_retido", 1, 1,
        v.IssRetido == stRetencao                       ? "S"
        : v.IssRetido == stRetidoForaMunicipio          ? "F"
        : v.IssRetido == stDevidoForaMunicipioNaoRetido ? "D"
                                                        : "N");
  valor("aliq_iss", v.Aliquota);
  valor("valor_iss", v.ValorIss);
  valor("bc_pis", base(v.ValorPis));
  valor("aliq_pis", v.AliquotaPis);
  valor("valor_pis", v.ValorPis);
  valor("bc_cofins", base(v.ValorCofins));
  valor("aliq_cofins", v.AliquotaCofins);
  valor("valor_cofins", v.ValorCofins);
  valor("bc_csll", base(v.ValorCsll));
  valor("aliq_csll", v.AliquotaCsll);
  valor("valor_csll", v.ValorCsll);
  valor("bc_irrf", base(v.ValorIr));
  valor("aliq_irrf", v.AliquotaIr);
  valor("valor_irrf", v.ValorIr);
  valor("bc_inss", base(v.ValorInss));
  valor("aliq_inss", v.AliquotaInss);
  valor("valor_inss", v.ValorInss);
  texto("sistema_gerador", 1, 60, n.verAplic);
  texto("serie_rps", 1, 10, n.IdentificacaoRps.Serie);
  texto("rps", 1, 10, n.IdentificacaoRps.Numero);
  texto("codigo_nbs", 1, 12, n.Servico.CodigoNBS);
  texto("exterior_prestacao_servico", 1, 1, n.Servico.CodigoPais == 1058 ? "0" : "1");
  texto("pais_local_prest", 1, 60, n.Servico.xPais);
  texto("cidade_local_prest", 1, 60, n.Servico.MunicipioPrestacaoServico);
  texto("uf_local_prest", 2, 2, n.Servico.UFPrestacao);

  const TDadosConstrucaoCivil& obra = n.ConstrucaoCivil;
  if (!obra.Endereco.Endereco.empty()) {
    texto("cep_obra", 9, 9, obra.Endereco.CEP);
    texto("cidade_obra", 1, 60, obra.Endereco.xMunicipio);
    texto("uf_obra", 2, 2, obra.Endereco.UF);
    texto("bairro_obra", 1, 60, obra.Endereco.Bairro);
    texto("logradouro_obra", 1, 60, obra.Endereco.Endereco);
    texto("logradouro_numero_obra", 1, 10, obra.Endereco.Numero);
    texto("insc_imobiliaria_fiscal_obra", 1, 60, obra.Art);
    texto("cno_obra", 1, 60, obra.CodigoObra);
    texto("exterior_obra", 1, 1, obra.Endereco.CodigoPais == 1058 ? "0" : "1");
    texto("cidade_exterior_obra", 1, 60, "");
    texto("estado_regiao_exterior_obra", 1, 60, "");
  }

  const TDadosIntermediario& im = n.Intermediario;
  if (!im.Identificacao.CpfCnpj.empty()) {
    texto("cnpj_cpf_intermediario", 1, 14, im.Identificacao.CpfCnpj);
    texto("pessoa_intermediario", 1, 1, im.Identificacao.CpfCnpj.size() == 14 ? "J" : "F");
    texto("exterior_intermediario", 1, 1, im.Endereco.CodigoPais == 1058 ? "0" : "1");
    texto("ie_intermediario", 1, 14, im.Identificacao.InscricaoEstadual);
    texto("im_intermediario", 1, 14, im.Identificacao.InscricaoMunicipal);
    texto("razao_social_intermediario", 1, 60, im.RazaoSocial);
    texto("endereco_intermediario", 1, 60, im.Endereco.Endereco);
    texto("numero_ende_intermediario", 1, 60, im.Endereco.Numero);
    texto("complemento_ende_intermediario", 1, 60, im.Endereco.Complemento);
    texto("bairro_intermediario", 1, 60, im.Endereco.Bairro);
    texto("cep_intermediario", 1, 60, im.Endereco.CEP);
    texto("cidade_intermediario", 1, 60, im.Endereco.xMunicipio);
    texto("uf_intermediario", 2, 2, im.Endereco.UF);
    texto("pais_intermediario", 1, 60, im.Endereco.xPais);
    texto("fone_intermediario", 1, 60, im.Contato.Telefone);
    texto("email_intermediario", 1, 60, im.Contato.Email);
  }

  const TIBSCBSDPS& g = n.IBSCBS;
  const TDadosdaPessoa& dest = g.dest;
  if (!dest.xNome.empty() || !g.valores.trib.gIBSCBS.cClassTrib.empty()) {
    texto("c_classtrib", 6, 6, g.valores.trib.gIBSCBS.cClassTrib);
    texto("ind_op", 6, 6, g.cIndOp);
    texto("exterior_op", 1, 1, IndicadorSigISSWeb(g.OperExterior));
    texto("uf_local_op", 2, 2, g.OperUF);
    texto("n_retencao_piscofins", 2, 2, v.tribFed.tpRetPisCofins == trpcRetido ? "0" : "1");
    texto("cidade_local_op", 1, 60, g.OperxCidade);
    texto("consumo_pessoal", 1, 1, IndicadorSigISSWeb(g.ConsumoPessoal));
    if (!dest.xNome.empty()) {
      std::string uf;
      const std::string cidade = ObterNomeMunicipioUF(dest.ender.endNac.cMun, uf);
      texto("pessoa_destinatario_cbsibs", 1, 1, dest.CNPJCPF.size() == 14 ? "J" : "F");
      texto("cnpj_cpf_destinatario_cbsibs", 1, 14, dest.CNPJCPF);
      texto("ie_destinatario_cbsibs", 1, 14, dest.IE);
      texto("im_destinatario_cbsibs", 1, 14, dest.IM);
      texto("razao_social_destinatario_cbsibs", 1, 60, dest.xNome);
      texto("endereco_destinatario_cbsibs", 1, 60, dest.ender.xLgr);
      texto("numero_ende_destinatario_cbsibs", 1, 60, dest.ender.nro);
      texto("complemento_ende_destinatario_cbsibs", 1, 60, dest.ender.xCpl);
      texto("bairro_destinatario_cbsibs", 1, 60, dest.ender.xBairro);
      texto("cep_destinatario_cbsibs", 1, 60, dest.ender.endNac.CEP);
      texto("cidade_destinatario_cbsibs", 1, 60, cidade);
      texto("uf_destinatario_cbsibs", 1, 60, uf);
      texto("pais_destinatario_cbsibs", 1, 60, dest.xPais);
      texto("email_destinatario_cbsibs", 1, 60, dest.email);
    }
  }
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

double TNFSeR_SigISSWeb::ValorEmCentavos(const std::string& texto) {
  std::string d = rtl::OnlyNumber(texto);
  while (d.size() < 2) d.insert(0, "0");
  return static_cast<double>(rtl::StrToInt64Def(d, 0)) / 100.0;
}

bool TNFSeR_SigISSWeb::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  // An issued note is told by its number element, not by a word anywhere in the text.
  tpXML = Filho(&raiz, "numero_nf") != nullptr ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

void TNFSeR_SigISSWeb::LerTomador(const TRUViXmlNode& raiz) {
  TDadosTomador& t = NFSe().Tomador;
  const std::string exterior = Texto(&raiz, "exterior_dest");
  t.IdentificacaoTomador.CpfCnpj = Texto(&raiz, "cnpj_cpf_destinatario");
  t.IdentificacaoTomador.Tipo = !exterior.empty() && exterior != "0" ? tpPJforaPais
                                : t.IdentificacaoTomador.CpfCnpj.size() == 14 ? tpPJdoMunicipio
                                                                              : tpPF;
  t.IdentificacaoTomador.InscricaoEstadual = Texto(&raiz, "ie_destinatario");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(&raiz, "im_destinatario");
  t.RazaoSocial = Texto(&raiz, "razao_social_destinatario");
  TEndereco& e = t.Endereco;
  e.Endereco = Texto(&raiz, "endereco_destinatario");
  e.Numero = Texto(&raiz, "numero_ende_destinatario");
  e.Complemento = Texto(&raiz, "complemento_ende_destinatario");
  e.Bairro = Texto(&raiz, "bairro_destinatario");
  e.CEP = Texto(&raiz, "cep_destinatario");
  e.xMunicipio = Texto(&raiz, "cidade_destinatario");
  e.UF = Texto(&raiz, "uf_destinatario");
  e.xPais = Texto(&raiz, "pais_destinatario");
  t.Contato.Telefone = Texto(&raiz, "fone_destinatario");
  t.Contato.Email = Texto(&raiz, "email_destinatario");
}

void TNFSeR_SigISSWeb::LerComum(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(&raiz, "cnpj_cpf_prestador");
  n.Numero = Texto(&raiz, "numero_nf");
  n.SeriePrestacao = Texto(&raiz, "serie");
  n.DataEmissao = DataHoraBrasil(Texto(&raiz, "data_emissao"));
  n.Servico.Discriminacao = ComQuebras(Texto(&raiz, "descricao"));
  n.Servico.ItemListaServico = Texto(&raiz, "id_codigo_servico");
  n.verAplic = Texto(&raiz, "sistema_gerador");
  n.IdentificacaoRps.Serie = Texto(&raiz, "serie_rps");
  n.IdentificacaoRps.Numero = Texto(&raiz, "rps");
  n.Servico.CodigoNBS = Texto(&raiz, "codigo_nbs");
  n.Servico.MunicipioPrestacaoServico = Texto(&raiz, "cidade_local_prest");
  n.Servico.UFPrestacao = Texto(&raiz, "uf_local_prest");
}

bool TNFSeR_SigISSWeb::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  TIdentificacao& ip = n.Prestador.IdentificacaoPrestador;
  LerComum(raiz);
  ip.Tipo = Texto(&raiz, "pessoa_prestador") == "J" ? tpPJdoMunicipio : tpPF;
  ip.InscricaoEstadual = Texto(&raiz, "ie_prestador");
  ip.InscricaoMunicipal = Texto(&raiz, "im_prestador");
  n.Prestador.RazaoSocial = Texto(&raiz, "razao_social_prestador");
  TEndereco& ep = n.Prestador.Endereco;
  ep.Endereco = Texto(&raiz, "endereco_prestador");
  ep.Numero = Texto(&raiz, "numero_ende_prestador");
  ep.Bairro = Texto(&raiz, "bairro_prestador");
  ep.CEP = Texto(&raiz, "cep_prestador");
  ep.xMunicipio = Texto(&raiz, "cidade_prestador");
  ep.UF = Texto(&raiz, "uf_prestador");
  n.Prestador.Contato.Telefone = Texto(&raiz, "fone_prestador");
  n.Prestador.Contato.Email = Texto(&raiz, "email_prestador");
  LerTomador(raiz);
  n.Servico.xFormaPagamento = Texto(&raiz, "forma_de_pagamento");
  n.Servico.xItemListaServico = ObterDescricaoServico(n.Servico.ItemListaServico);

  TValores& v = n.Servico.Valores;
  const auto centavos = [&](const char* tag) { return ValorEmCentavos(Texto(&raiz, tag)); };
  v.ValorServicos = centavos("valor_nf");
  v.ValorDeducoes = centavos("deducao");
  const std::string retido = Texto(&raiz, "iss_retido");
  v.IssRetido = retido == "S"   ? stRetencao
                : retido == "F" ? stRetidoForaMunicipio
                : retido == "D" ? stDevidoForaMunicipioNaoRetido
                                : stNormal;
  n.NaturezaOperacao = retido == "F" || retido == "D" ? no2 : no1;
  v.Aliquota = Decimal(&raiz, "aliq_iss");
  v.ValorIss = Decimal(&raiz, "valor_iss");
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  v.AliquotaPis = Decimal(&raiz, "aliq_pis");
  v.AliquotaCofins = Decimal(&raiz, "aliq_cofins");
  v.AliquotaCsll = Decimal(&raiz, "aliq_csll");
  v.AliquotaIr = Decimal(&raiz, "aliq_irrf");
  v.AliquotaInss = Decimal(&raiz, "aliq_inss");
  v.ValorPis = centavos("valor_pis");
  v.ValorCofins = centavos("valor_cofins");
  v.ValorCsll = centavos("valor_csll");
  v.ValorIr = centavos("valor_irrf");
  v.ValorInss = centavos("valor_inss");
  v.BaseCalculo = centavos("bc_inss");
  n.OptanteSimplesNacional = Texto(&raiz, "regime") == "S" ? snSim : snNao;
  n.SituacaoNfse = Texto(&raiz, "cancelada") == "S" ? snCancelado : snNormal;
  n.CodigoVerificacao = Texto(&raiz, "codigo");

  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                       v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  n.ValoresNfse.ValorLiquidoNfse = v.ValorServicos;
  LerCampoLink();
  return true;
}

bool TNFSeR_SigISSWeb::LerXmlRps(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  LerComum(raiz);
  LerTomador(raiz);
  TValores& v = n.Servico.Valores;
  v.ValorServicos = Decimal(&raiz, "valor_nf");
  v.ValorDeducoes = Decimal(&raiz, "deducao");
  v.ValorLiquidoNfse = Decimal(&raiz, "valor_servico");
  v.IssRetido = Texto(&raiz, "iss_retido") == "S" ? stRetencao : stNormal;
  v.Aliquota = Decimal(&raiz, "aliq_iss");
  v.ValorIss = Decimal(&raiz, "valor_iss");
  v.AliquotaPis = Decimal(&raiz, "aliq_pis");
  v.AliquotaCofins = Decimal(&raiz, "aliq_cofins");
  v.AliquotaCsll = Decimal(&raiz, "aliq_csll");
  v.AliquotaIr = Decimal(&raiz, "aliq_irrf");
  v.AliquotaInss = Decimal(&raiz, "aliq_inss");
  v.ValorPis = Decimal(&raiz, "valor_pis");
  v.ValorCofins = Decimal(&raiz, "valor_cofins");
  v.ValorCsll = Decimal(&raiz, "valor_csll");
  v.ValorIr = Decimal(&raiz, "valor_irrf");
  v.ValorInss = Decimal(&raiz, "valor_inss");
  v.BaseCalculo = Decimal(&raiz, "bc_inss");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  n.Servico.xPais = Texto(&raiz, "pais_local_prest");
  LerConstrucaoCivil(raiz);
  LerIntermediario(raiz);
  return true;
}

void TNFSeR_SigISSWeb::LerConstrucaoCivil(const TRUViXmlNode& raiz) {
  TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  c.Endereco.CEP = Texto(&raiz, "cep_obra");
  c.Endereco.xMunicipio = Texto(&raiz, "cidade_obra");
  c.Endereco.UF = Texto(&raiz, "uf_obra");
  c.Endereco.Bairro = Texto(&raiz, "bairro_obra");
  c.Endereco.Endereco = Texto(&raiz, "logradouro_obra");
  c.Endereco.Numero = Texto(&raiz, "logradouro_numero_obra");
  c.Art = Texto(&raiz, "insc_imobiliaria_fiscal_obra");
  c.CodigoObra = Texto(&raiz, "cno_obra");
}

void TNFSeR_SigISSWeb::LerIntermediario(const TRUViXmlNode& raiz) {
  TDadosIntermediario& i = NFSe().Intermediario;
  i.Identificacao.CpfCnpj = Texto(&raiz, "cnpj_cpf_intermediario");
  i.Identificacao.InscricaoEstadual = Texto(&raiz, "ie_intermediario");
  i.Identificacao.InscricaoMunicipal = Texto(&raiz, "im_intermediario");
  i.RazaoSocial = Texto(&raiz, "razao_social_intermediario");
  i.Endereco.Endereco = Texto(&raiz, "endereco_intermediario");
  i.Endereco.Numero = Texto(&raiz, "numero_ende_intermediario");
  i.Endereco.Complemento = Texto(&raiz, "complemento_ende_intermediario");
  i.Endereco.Bairro = Texto(&raiz, "bairro_intermediario");
  i.Endereco.CEP = Texto(&raiz, "cep_intermediario");
  i.Endereco.xMunicipio = Texto(&raiz, "cidade_intermediario");
  i.Endereco.UF = Texto(&raiz, "uf_intermediario");
  i.Endereco.xPais = Texto(&raiz, "pais_intermediario");
  i.Contato.Telefone = Texto(&raiz, "fone_intermediario");
  i.Contato.Email = Texto(&raiz, "email_intermediario");
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceSigISSWeb::Chamar(const std::string& aMSG, bool comToken) {
  ajustaSetHeader_ = comToken;
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {}, {});
}

std::string TRUViNFSeXWebserviceSigISSWeb::ConsultarNFSePorRps(const std::string&,
                                                               const std::string& m) {
  return Chamar(m, true);
}
std::string TRUViNFSeXWebserviceSigISSWeb::Cancelar(const std::string&, const std::string& m) {
  return Chamar(m, true);
}
std::string TRUViNFSeXWebserviceSigISSWeb::GerarNFSe(const std::string&, const std::string& m) {
  return Chamar(m, true);
}
std::string TRUViNFSeXWebserviceSigISSWeb::GerarToken(const std::string&, const std::string& m) {
  return Chamar(m, false);
}

void TRUViNFSeXWebserviceSigISSWeb::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  if (ajustaSetHeader_)
    headers.AddHeader("Authorization", Owner().WebService().GerarToken.Token);
}

std::string TRUViNFSeXWebserviceSigISSWeb::TratarXmlRetornado(const std::string& aXML) {
  std::string s = RemoverDeclaracaoXML(rtl::Trim(ConverterXMLParaUTF8(aXML)));
  if (s.find('<') == std::string::npos || s.find('>') == std::string::npos)
    return "<a><erros><erro><codigo></codigo><descricao>" +
           EscaparValorXml(DecodificarEntidadesXml(s)) +
           "</descricao><correcao></correcao></erro></erros></a>";
  s = DecodificarEntidadesXml(TRUViNFSeXWebserviceRest::TratarXmlRetornado(s));
  s = dfe::RemoverPrefixosPadrao(dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(s)));
  return rtl::StringReplace(s, "&", "&amp;", rtl::rfReplaceAll);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderSigISSWeb::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.QuebradeLinha = "|";
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaLote = false;
  g.ConsultaNFSe = false;
  g.CancPreencherMotivo = true;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.GerarToken = true;
  g.ServicosDisponibilizados.ConsultarRps = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSigISSWeb::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SigISSWeb>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSigISSWeb::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SigISSWeb>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSigISSWeb::CriarClienteWebService(
    TMetodo metodo) {
  // The base is configured with or without its closing "/"; the paths are relative to it.
  std::string url = URLObrigatoria(metodo);
  if (!url.empty() && url.back() != '/') url += '/';
  return std::make_unique<TRUViNFSeXWebserviceSigISSWeb>(Owner(), metodo, url + fpPath_,
                                                         fpMethod_, fpMimeType_);
}

void TRUViNFSeProviderSigISSWeb::Pedido(const std::string& path, const std::string& method,
                                        const std::string& mime) {
  fpPath_ = path;
  fpMethod_ = method;
  fpMimeType_ = mime;
}

std::string TRUViNFSeProviderSigISSWeb::PrepararRpsParaLote(const std::string& xml) {
  return ConteudoDoElemento(xml, "notafiscal");
}

void TRUViNFSeProviderSigISSWeb::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  std::string msg;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    nota.XmlRps = SubstituirQuebraDeLinha(nota.XmlRps, "");
    SalvarArquivoRps(nota);
    msg += kDeclaracaoSigISSWeb + RemoverDeclaracaoXML(nota.XmlRps);
  }
  r.ArquivoEnvio = kDeclaracaoSigISSWeb + RemoverDeclaracaoXML(msg);
  Pedido("rest/nfes", "POST", "text/xml");
}

void TRUViNFSeProviderSigISSWeb::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                     TNFSeWebserviceResponse& r,
                                                     const std::string& elementoLista,
                                                     const std::string& elementoMensagem) {
  const TRUViXmlNode* lista = Filho(raiz, elementoLista);
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* e : Filhos(lista, elementoMensagem)) {
    const std::string descricao = Texto(e, "descricao");
    if (descricao != kSucessoSigISSWeb) AdicionarErro(r, Texto(e, "codigo"), descricao);
  }
}

void TRUViNFSeProviderSigISSWeb::LerNotaRetornada(TNFSeWebserviceResponse& r,
                                                  const TRUViXmlNode& raiz) {
  r.CodigoVerificacao = Texto(&raiz, "codigo");
  r.NumeroNota = Texto(&raiz, "numero_nf");
  r.SerieNota = Texto(&raiz, "serie");
  r.NumeroRps = Texto(&raiz, "rps");
  r.SerieRps = Texto(&raiz, "serie_rps");
  r.Data = DataHoraBrasil(Texto(&raiz, "data_emissao"));
  LerMensagensRetorno(&raiz, r, "erros", "erro");
  r.Sucesso = r.Erros.Count() == 0;
  if (!r.Sucesso) return;
  TNotaFiscal& nota =
      CarregarNFSeRetornada(Owner().NotasFiscais().FindByRps(r.NumeroRps), raiz.OuterXml());
  SalvarArquivoNFSe(nota);
}

void TRUViNFSeProviderSigISSWeb::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerNotaRetornada(r, raiz);
    // The emission response keeps its own verification code beside the base's.
    r.TNFSeEmiteResponse::CodigoVerificacao = r.TNFSeWebserviceResponse::CodigoVerificacao;
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSigISSWeb::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return AdicionarErro(r, "X103", "Série do Rps não informada.");
  r.ArquivoEnvio.clear();
  Pedido("rest/nfes/pegaxml/" + CodificarParteUrl(r.NumeroRps) + "/serierps/" +
             CodificarParteUrl(r.SerieRps),
         "GET", "application/json");
}

void TRUViNFSeProviderSigISSWeb::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.TNFSeConsultaNFSeporRpsResponse::CodigoVerificacao = Texto(&raiz, "codigo");
    r.TNFSeConsultaNFSeporRpsResponse::NumeroRps = Texto(&raiz, "rps");
    r.TNFSeConsultaNFSeporRpsResponse::SerieRps = Texto(&raiz, "serie_rps");
    if (Texto(&raiz, "cancelada") == "S") {
      r.Cancelamento.DataHora = DataHoraBrasil(Texto(&raiz, "data_canc"));
      r.Cancelamento.Motivo = Texto(&raiz, "motivo_canc");
    }
    LerNotaRetornada(r, raiz);
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSigISSWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.SerieNFSe.empty()) return AdicionarErro(r, "X112", "Série da NFSe não informada.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio.clear();
  Pedido("rest/nfes/cancela/" + CodificarParteUrl(c.NumeroNFSe) + "/serie/" +
             CodificarParteUrl(c.SerieNFSe) + "/motivo/" + CodificarParteUrl(c.MotCancelamento),
         "GET", "application/json");
}

void TRUViNFSeProviderSigISSWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.Protocolo = Texto(&raiz, "protocolo");
    r.Situacao = Texto(&raiz, "codigoStatus");
    LerMensagensRetorno(&raiz, r, "erros", "erro");
  });
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSigISSWeb::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  r.Clear();
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  if (e.WSUser.empty()) return AdicionarErro(r, "X119", "Emitente.WSUser não informado.");
  if (e.WSSenha.empty()) return AdicionarErro(r, "X120", "Emitente.WSSenha não informada.");
  rtl::TJson login = rtl::TJson::Object();
  login.Set("login", rtl::OnlyNumber(e.WSUser));
  login.Set("senha", e.WSSenha);
  r.ArquivoEnvio = login.Dump();
  Pedido("rest/login", "POST", "application/json");
}

void TRUViNFSeProviderSigISSWeb::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  const std::string token = DecodificarEntidadesXml(ConteudoDoElemento(r.ArquivoRetorno, "descricao"));
  if (token.find("Bearer") != std::string::npos) {
    r.Token = token;
    return;
  }
  abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) { LerMensagensRetorno(&raiz, r, "erros", "erro"); });
}

std::string TRUViNFSeProviderSigISSWeb::TributacaoToStr(TTributacao t) {
  return detail::TextoDoPar(kTributacaoSigISSWeb, t);
}
TTributacao TRUViNFSeProviderSigISSWeb::StrToTributacao(bool& ok, const std::string& s) {
  return detail::ValorDoPar(ok, s, kTributacaoSigISSWeb);
}
std::string TRUViNFSeProviderSigISSWeb::TributacaoDescricao(TTributacao t) {
  return detail::TextoDoPar(kTributacaoSigISSWebDescricao, t);
}

}  // namespace nfse
