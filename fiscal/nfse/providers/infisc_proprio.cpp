#include "fiscal/nfse/providers/infisc_proprio.h"

#include <cctype>

#include "fiscal/core/conversao.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDat;
using dfe::tcDatHor;
using dfe::tcDe2;
using dfe::tcDe3;
using dfe::tcDe4;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarAlerta;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;

namespace {

constexpr int kMaxOcorrenciasInfisc = 999;
constexpr int kTamanhoInfAdic = 250;

// Trimmed, then padded on the left with "0" to `n`, or cut to its first `n`.
std::string Preencher(const std::string& s, std::size_t n) {
  const std::string t = rtl::Trim(s);
  return t.size() >= n ? t.substr(0, n) : std::string(n - t.size(), '0') + t;
}

bool TemIBSCBSInfisc(const TIBSCBSDPS& g) {
  return !g.dest.xNome.empty() || !g.cIndOp.empty() || !g.imovel.cCIB.empty() ||
         !g.imovel.ender.CEP.empty() || !g.imovel.ender.endExt.cEndPost.empty();
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

void TNFSeW_Infisc::DefinirOpcoes() {
  TNFSeWClass::DefinirOpcoes();
  versao_ = ve100;
}

void TNFSeW_Infisc101::DefinirOpcoes() {
  TNFSeW_Infisc::DefinirOpcoes();
  versao_ = ve101;
}

std::string TNFSeW_Infisc::MontarRefNF(const TNFSe& n) {
  return std::to_string(dfe::UFToCodigoUF(n.Prestador.Endereco.UF)) +
         Preencher(rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj), 14) +
         n.ModeloNFSe + Preencher(rtl::UpperCase(n.SeriePrestacao), 3) +
         Preencher(n.Numero, 9) + Preencher(std::to_string(n.cNFSe), 9);
}

bool TNFSeW_Infisc::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("NFS-e"));
  TNFSe& n = NFSe();
  n.InfID.ID = n.Numero;

  TNoXml inf = CriarElemento("infNFSe");
  inf->SetAttribute("versao", Provider().GetConfigWebServices().VersaoDados);
  TRUViXmlNode& e = *inf;
  Anexar(e, GerarId());
  Anexar(e, GerarPrestador());
  Anexar(e, GerarTomador());
  if (!n.ConstrucaoCivil.Endereco.Endereco.empty()) Anexar(e, GerarObra());
  if (!n.Transportadora.xCpfCnpjTrans.empty()) Anexar(e, GerarTransportadora());
  GerarItens(e);
  if (versao_ == ve101 && n.Despesa.Count() > 0) Anexar(e, GerarDespesas());
  Anexar(e, GerarTotal());
  if (n.CondicaoPagamento.Parcelas.Count() > 0) Anexar(e, GerarParcelas());
  GerarInformacoes(e);
  Anexar(*Document().Root(), std::move(inf));
  return true;
}

TNoXml TNFSeW_Infisc::GerarId() {
  TNFSe& n = NFSe();
  n.refNF = MontarRefNF(n);
  const bool v101 = versao_ == ve101;
  TNoXml id = CriarElemento("Id");
  TRUViXmlNode& e = *id;
  Campo(e, tcInt, "#1", "cNFS-e", 1, 9, 1, n.cNFSe);
  if (!v101) Campo(e, tcStr, "#1", "natOp", 1, 50, 1, NaturezaOperacaoToStr(n.NaturezaOperacao));
  Campo(e, tcStr, "#1", "mod", 1, 2, 1, n.ModeloNFSe);
  Campo(e, tcStr, "#1", "serie", 1, 2, 1, n.SeriePrestacao);
  Campo(e, tcStr, "#1", "nNFS-e", 1, 9, 1, n.Numero);
  Campo(e, tcStr, "#1", "dEmi", 1, 10, 1, rtl::FormatDateTime("yyyy-mm-dd", n.DataEmissao));
  Campo(e, tcStr, "#1", "hEmi", 1, 10, 1, rtl::FormatDateTime("hh:nn", n.DataEmissao));
  Campo(e, tcStr, "#1", "tpNF", 1, 1, 1, "1");
  if (!v101) Campo(e, tcStr, "#1", "cMunFG", 1, 7, 1, n.Servico.CodigoMunicipio);
  Campo(e, tcStr, "#1", "refNF", 1, 39, 1, n.refNF);
  Campo(e, tcStr, "#1", "tpImp", 1, 1, 1, "1");
  Campo(e, tcStr, "#1", "tpEmis", 1, 1, 1, TipoEmissaoNFSeToStr(n.TipoEmissao));
  if (!v101) {
    Campo(e, tcStr, "#1", "anulada", 1, 1, 1, "N");
    return id;
  }
  Campo(e, tcStr, "#1", "cancelada", 1, 1, 1, n.StatusRps == srCancelado ? "S" : "N");
  Campo(e, tcStr, "#1", "canhoto", 1, 1, 1, CanhotoToStr(n.Canhoto));
  Campo(e, tcStr, "#1", "ambienteEmi", 1, 1, 1, n.Producao == snSim ? "1" : "2");
  Campo(e, tcStr, "#1", "formaEmi", 1, 1, 1, "2");
  Campo(e, tcStr, "#1", "empreitadaGlobal", 1, 1, 1, EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
  // The vendor gives no bounds for these six; each is left out when empty.
  Campo(e, tcInt, "#1", "codRPS", 0, 1, 0, n.id_sis_legado);
  Campo(e, tcStr, "#1", "rps", 0, 1, 0, n.IdentificacaoRps.Numero);
  Campo(e, tcStr, "#1", "serierps", 0, 1, 0, n.IdentificacaoRps.Serie);
  // A note without a paper RPS date has none: "1899-12-30" would be sent as a date.
  if (n.DataEmissaoRps != 0)
    Campo(e, tcStr, "#1", "dataEmissaoRpsPapel", 0, 1, 0,
          rtl::FormatDateTime("yyyy-mm-dd", n.DataEmissaoRps));
  Campo(e, tcStr, "#1", "enviarEmail", 0, 1, 0, "N");
  Campo(e, tcStr, "#1", "cLocPrestacao", 1, 15, 1, n.Prestador.Endereco.CodigoMunicipio);
  Campo(e, tcInt, "#1", "cPaisPrestacao", 1, 4, 1, n.Prestador.Endereco.CodigoPais);
  return id;
}

TNoXml TNFSeW_Infisc::GerarEndereco(const char* grupo, const TEndereco& d, bool tomador) {
  TNoXml end = CriarElemento(grupo);
  TRUViXmlNode& e = *end;
  const int o = tomador ? 0 : 1;
  Campo(e, tcStr, "#1", "xLgr", 1, 100, o, d.Endereco);
  Campo(e, tcStr, "#1", "nro", 1, 15, o, d.Numero);
  Campo(e, tcStr, "#1", "xCpl", 1, 100, 0, d.Complemento);
  Campo(e, tcStr, "#1", "xBairro", 1, 100, o, d.Bairro);
  Campo(e, tcStr, "#1", "cMun", 1, 7, o, d.CodigoMunicipio);
  Campo(e, tcStr, "#1", "xMun", 1, 60, o, d.xMunicipio);
  Campo(e, tcStr, "#1", "UF", 1, 2, o, d.UF);
  Campo(e, tcStr, "#1", "CEP", 1, 8, o, d.CEP);
  if (tomador) {
    Campo(e, tcInt, "#1", "cPais", 1, 10, 0, d.CodigoPais == 0 ? 1058 : d.CodigoPais);
    Campo(e, tcStr, "#1", "xPais", 1, 100, 0, d.xPais.empty() ? "Brasil" : d.xPais);
  } else {
    Campo(e, tcInt, "#1", "cPais", 1, 10, 1, d.CodigoPais);
    Campo(e, tcStr, "#1", "xPais", 1, 100, 1, d.xPais);
  }
  return end;
}

TNoXml TNFSeW_Infisc::GerarPrestador() {
  const TNFSe& n = NFSe();
  const TDadosPrestador& p = n.Prestador;
  const bool v101 = versao_ == ve101;
  TNoXml prest = CriarElemento(v101 ? "prest" : "emit");
  TRUViXmlNode& e = *prest;
  Campo(e, tcStr, "#1", "CNPJ", 1, 14, 1, p.IdentificacaoPrestador.CpfCnpj);
  Campo(e, tcStr, "#1", "xNome", 1, 100, 1, p.RazaoSocial);
  Campo(e, tcStr, "#1", "xFant", 1, 60, 0, p.NomeFantasia);
  Campo(e, tcStr, "#1", "IM", 1, 15, 1, p.IdentificacaoPrestador.InscricaoMunicipal);
  if (v101) {
    Campo(e, tcStr, "#1", "xEmail", 1, 50, 0, p.Contato.Email);
    Campo(e, tcStr, "#1", "xSite", 1, 50, 0, p.Contato.xSite);
  }
  Anexar(e, GerarEndereco("end", p.Endereco, false));
  Campo(e, tcStr, "#1", "fone", 1, 100, 1, p.Contato.Telefone);
  Campo(e, tcStr, "#1", "IE", 1, 15, 0, p.IdentificacaoPrestador.InscricaoEstadual);
  const char* regime = "1";
  switch (n.RegimeEspecialTributacao) {
    case retNenhum:
    case retLucroReal:
    case retLucroPresumido: regime = "3"; break;
    case retMicroempresarioEmpresaPP: regime = "2"; break;
    default: break;
  }
  Campo(e, tcStr, "#1", "regimeTrib", 1, 1, 1, regime);
  return prest;
}

TNoXml TNFSeW_Infisc::GerarTomador() {
  const TNFSe& n = NFSe();
  const TDadosTomador& t = n.Tomador;
  TNoXml tom = CriarElemento("TomS");
  TRUViXmlNode& e = *tom;
  const std::string& doc = t.IdentificacaoTomador.CpfCnpj;
  if (doc.size() == 11)
    Campo(e, tcStr, "#1", "CPF", 1, 11, 1, doc);
  else
    Campo(e, tcStr, "#1", "CNPJ", 1, 14, 1, doc);
  Campo(e, tcStr, "#1", "xNome", 1, 100, 0, t.RazaoSocial);
  if (!t.Endereco.Endereco.empty()) Anexar(e, GerarEndereco("ender", t.Endereco, true));
  Campo(e, tcStr, "#1", "xEmail", 1, 100, 0, t.Contato.Email);
  Campo(e, tcStr, "#1", "IE", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(e, tcStr, "#1", "IM", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  Campo(e, tcStr, "#1", "fone", 1, 100, 0, t.Contato.Telefone);
  if (versao_ != ve101 && n.Servico.MunicipioIncidencia != 0) {
    std::string uf;
    const std::string nome = ObterNomeMunicipioUF(n.Servico.MunicipioIncidencia, uf);
    Campo(e, tcStr, "#1", "Praca", 1, 60, 1, nome + "-" + uf);
  }
  return tom;
}

TNoXml TNFSeW_Infisc::GerarObra() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  const TEndereco& d = c.Endereco;
  TNoXml obra = CriarElemento("dadosDaObra");
  TRUViXmlNode& e = *obra;
  Campo(e, tcStr, "#1", "xLogObra", 1, 100, 1, d.Endereco);
  Campo(e, tcStr, "#1", "xComplObra", 1, 100, 1, d.Complemento);
  Campo(e, tcStr, "#1", "vNumeroObra", 1, 6, 1, d.Numero);
  Campo(e, tcStr, "#1", "xBairroObra", 1, 100, 1, d.Bairro);
  Campo(e, tcStr, "#1", "xCepObra", 1, 8, 1, d.CEP);
  Campo(e, tcStr, "#1", "cCidadeObra", 1, 7, 1, d.CodigoMunicipio);
  Campo(e, tcStr, "#1", "xCidadeObra", 1, 60, 1, d.xMunicipio);
  Campo(e, tcStr, "#1", "xUfObra", 1, 2, 1, d.UF);
  Campo(e, tcInt, "#1", "cPaisObra", 1, 10, 1, d.CodigoPais);
  Campo(e, tcStr, "#1", "xPaisObra", 1, 100, 1, d.xPais);
  Campo(e, tcStr, "#1", "numeroArt", 1, 12, 0, c.Art);
  Campo(e, tcStr, "#1", "numeroCei", 1, 12, 0, c.nCei);
  Campo(e, tcStr, "#1", "numeroProj", 1, 15, 0, c.nProj);
  Campo(e, tcStr, "#1", "numeroMatri", 1, 15, 0, c.nMatri);
  return obra;
}

TNoXml TNFSeW_Infisc::GerarTransportadora() {
  const TDadosTransportadora& t = NFSe().Transportadora;
  TNoXml g = CriarElemento("transportadora");
  TRUViXmlNode& e = *g;
  Campo(e, tcStr, "#1", "xNomeTrans", 1, 100, 1, t.xNomeTrans);
  Campo(e, tcStr, "#1", "xCpfCnpjTrans", 1, 14, 1, t.xCpfCnpjTrans);
  Campo(e, tcStr, "#1", "xInscEstTrans", 1, 15, 1, t.xInscEstTrans);
  Campo(e, tcStr, "#1", "xPlacaTrans", 1, 7, 1, t.xPlacaTrans);
  Campo(e, tcStr, "#1", "xEndTrans", 1, 100, 1, t.xEndTrans);
  Campo(e, tcInt, "#1", "cMunTrans", 1, 7, 1, t.cMunTrans);
  Campo(e, tcStr, "#1", "xMunTrans", 1, 60, 1, t.xMunTrans);
  Campo(e, tcStr, "#1", "xUfTrans", 1, 2, 1, t.xUFTrans);
  Campo(e, tcInt, "#1", "cPaisTrans", 1, 4, 1, t.cPaisTrans);
  Campo(e, tcStr, "#1", "xPaisTrans", 1, 100, 1, t.xPaisTrans);
  Campo(e, tcInt, "#1", "vTipoFreteTrans", 1, 1, 1,
        rtl::StrToIntDef(FreteToStr(t.vTipoFreteTrans), 0));
  return g;
}

void TNFSeW_Infisc::GerarItens(TRUViXmlNode& inf) {
  totBCISS_ = 0;
  totISS_ = 0;
  const TNFSe& n = NFSe();
  const int quantos = n.Servico.ItemServico.Count();
  for (int i = 0; i < quantos; ++i) {
    const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(i);
    TNoXml det = CriarElemento("det");
    Campo(*det, tcStr, "#1", "nItem", 1, 2, 1, std::to_string(i + 1));
    Anexar(*det, GerarServico(it));
    if (it.ValorISSST > 0) {
      TNoXml st = CriarElemento("ISSST");
      if (versao_ == ve101) {
        Campo(*st, tcDe2, "#1", "vRedBCST", 1, 15, 1, 0.0);
        Campo(*st, tcDe2, "#1", "vBCST", 1, 15, 0, it.BaseCalculo);
        Campo(*st, tcDe2, "#1", "pISSST", 1, 5, 0, it.AliqISSST);
      }
      Campo(*st, tcDe2, "#1", "vISSST", 1, 15, 0, it.ValorISSST);
      Anexar(*det, std::move(st));
    }
    if (TemIBSCBSInfisc(n.IBSCBS)) Anexar(*det, GerarIBSCBS(n.IBSCBS));
    Anexar(inf, std::move(det));
  }
  if (quantos > kMaxOcorrenciasInfisc)
    RegistrarAlerta("#54", "det", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxOcorrenciasInfisc));
}

TNoXml TNFSeW_Infisc::GerarServico(const TItemServicoCollectionItem& it) {
  const TNFSe& n = NFSe();
  const bool v101 = versao_ == ve101;
  const int sn =
      n.RegimeEspecialTributacao == retSimplesNacional || n.OptanteSimplesNacional == snSim ? 1
                                                                                            : 0;
  TNoXml serv = CriarElemento("serv");
  TRUViXmlNode& e = *serv;
  Campo(e, tcStr, "#1", "cServ", 1, 2, 1, it.CodServ);
  if (v101) Campo(e, tcStr, "#1", "cLCServ", 1, 2, 1, it.CodLCServ);
  Campo(e, tcStr, "#1", "xServ", 1, 12, 1,
        it.ItemListaServico.empty() ? it.Descricao
                                    : it.Descricao + " (Class.: " + it.ItemListaServico + ")");
  if (v101) {
    Campo(e, tcStr, "#1", "localTributacao", 1, 4, 1,
          std::to_string(n.Servico.MunicipioIncidencia));
    Campo(e, tcStr, "#1", "localVerifResServ", 1, 4, 1, "1");
  }
  Campo(e, tcStr, "#1", "uTrib", 1, 6, 1, it.Unidade);
  Campo(e, tcDe2, "#1", "qTrib", 1, 15, 1, it.Quantidade);
  Campo(e, v101 ? tcDe4 : tcDe3, "#1", "vUnit", 1, 15, 1, it.ValorUnitario);
  Campo(e, tcDe2, "#1", "vServ", 1, 15, 0, it.ValorTotal);
  Campo(e, tcDe2, "#1", "vDesc", 1, 15, 0, it.DescontoIncondicionado);
  if (v101) Campo(e, tcDe2, "#1", "vDed", 1, 15, 0, it.ValorDeducoes);
  if (it.ValorISSST == 0) Campo(e, tcDe2, "#1", "vBCISS", 1, 15, sn, it.BaseCalculo);
  Campo(e, tcDe2, "#1", "pISS", 1, 15, sn, it.Aliquota);
  Campo(e, tcDe2, "#1", "vISS", 1, 15, sn, it.ValorISS);
  totBCISS_ += it.BaseCalculo;
  totISS_ += it.ValorISS;
  Campo(e, tcDe2, "#1", "pRed", 1, 15, 0, it.AliqReducao);
  Campo(e, tcDe2, "#1", "vRed", 1, 15, 0, it.ValorReducao);

  const auto descricao = [&](const char* tag, const char* texto) {
    Campo(e, tcStr, "#1", tag, 1, 100, 1, texto);
  };
  const auto valor = [&](const char* tag, double v) { Campo(e, tcDe2, "#1", tag, 1, 15, 1, v); };
  const auto trio = [&](const char* bc, double vbc, const char* p, double vp, const char* ret,
                        double vret) {
    valor(bc, vbc);
    valor(p, vp);
    valor(ret, vret);
  };
  if (it.ValorINSS > 0) {
    if (v101)
      trio("vBCINSS", it.ValorBCINSS, "pRetINSS", it.AliqRetINSS, "vRetINSS", it.ValorINSS);
    else
      valor("vRetINSS", it.ValorINSS);
  }
  if (it.ValorIRRF > 0) {
    if (v101) {
      trio("vBCRetIR", it.ValorBCRetIRRF, "pRetIR", it.AliqRetIRRF, "vRetIR", it.ValorIRRF);
    } else {
      descricao("xRetIRF", "Retenção IRRF");
      valor("vRetIRF", it.ValorIRRF);
    }
  }
  if (v101) {
    if (it.ValorCOFINS > 0)
      trio("vBCCOFINS", it.ValorBCCOFINS, "pRetCOFINS", it.AliqRetCOFINS, "vRetCOFINS",
           it.ValorCOFINS);
    if (it.ValorCSLL > 0)
      trio("vBCCSLL", it.ValorBCCSLL, "pRetCSLL", it.AliqRetCSLL, "vRetCSLL", it.ValorCSLL);
    if (it.ValorPIS > 0)
      trio("vBCPISPASEP", it.ValorBCPIS, "pRetPISPASEP", it.AliqRetPIS, "vRetPISPASEP",
           it.ValorPIS);
  } else {
    if (it.ValorPIS > 0) {
      descricao("xRetLei10833-PIS-PASEP", "Retenção PIS");
      valor("vRetLei10833-PIS-PASEP", it.ValorPIS);
    }
    if (it.ValorCOFINS > 0) {
      descricao("xRetLei10833-COFINS", "Retenção COFINS");
      valor("vRetLei10833-COFINS", it.ValorCOFINS);
    }
    if (it.ValorCSLL > 0) {
      descricao("xRetLei10833-CSLL", "Retenção CSLL");
      valor("vRetLei10833-CSLL", it.ValorCSLL);
    }
  }
  Campo(e, tcDe2, "#1", "totalAproxTribServ", 1, 15, 1, it.totalAproxTribServ);
  if (v101 && (it.ValorPIS > 0 || it.ValorCOFINS > 0))
    Campo(e, tcStr, "#1", "tpRetPisCofins", 1, 1, 1,
          tpRetPisCofinsToStr(n.Servico.Valores.tribFed.tpRetPisCofins));
  Campo(e, tcStr, "#1", "cNBS", 9, 9, 0, n.Servico.CodigoNBS);
  return serv;
}

TNoXml TNFSeW_Infisc::GerarDespesas() {
  const TNFSe& n = NFSe();
  TNoXml g = CriarElemento("despesas");
  for (int i = 0; i < n.Despesa.Count(); ++i) {
    const TDespesaCollectionItem& d = n.Despesa.Items(i);
    TNoXml e = CriarElemento("despesa");
    Campo(*e, tcStr, "#1", "nItemDesp", 1, 100, 1, d.nItemDesp);
    Campo(*e, tcStr, "#1", "xDesp", 1, 100, 1, d.xDesp);
    Campo(*e, tcDat, "#1", "dDesp", 1, 15, 1, d.dDesp);
    Campo(*e, tcDe2, "#1", "vDesp", 1, 15, 1, d.vDesp);
    Anexar(*g, std::move(e));
  }
  if (n.Despesa.Count() > kMaxOcorrenciasInfisc)
    RegistrarAlerta("#54", "despesa", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxOcorrenciasInfisc));
  return g;
}

TNoXml TNFSeW_Infisc::GerarTotal() {
  const TValores& v = NFSe().Servico.Valores;
  const bool v101 = versao_ == ve101;
  TNoXml total = CriarElemento("total");
  TRUViXmlNode& e = *total;
  const auto valor = [&](TRUViXmlNode& g, const char* tag, int o, double x) {
    Campo(g, tcDe2, "#1", tag, 1, 15, o, x);
  };
  if (!v101) valor(e, "vReemb", 1, 0.0);
  valor(e, "vServ", 0, v.ValorServicos);
  valor(e, "vDesc", 0, v.DescontoIncondicionado);
  if (!v101) valor(e, "vOutro", 0, v.OutrosDescontos);
  valor(e, "vtNF", 1, v.ValorServicos);
  valor(e, "vtLiq", 1, v.ValorLiquidoNfse);
  valor(e, "totalAproxTrib", 0, v.totalAproxTrib);
  if (v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll + v.ValorInss > 0) {
    TNoXml ret = CriarElemento("Ret");
    struct Retencao {
      double valor;
      const char* tagDescricao;
      const char* descricao;
      const char* tagValor;
    };
    const Retencao retencoes[] = {
        {v.ValorIr, "xRetIRF", "Retenção IRRF", "vRetIR"},
        {v.ValorPis, "xRetLei10833-PIS-PASEP", "Retenção PIS", "vRetPISPASEP"},
        {v.ValorCofins, "xRetLei10833-COFINS", "Retenção COFINS", "vRetCOFINS"},
        {v.ValorCsll, "xRetLei10833-CSLL", "Retenção CSLL", "vRetCSLL"},
        {v.ValorInss, "xRetINSS", "Retenção INSS", "vRetINSS"},
    };
    for (const Retencao& r : retencoes) {
      if (r.valor <= 0) continue;
      if (!v101) Campo(*ret, tcStr, "#1", r.tagDescricao, 1, 100, 1, r.descricao);
      valor(*ret, r.tagValor, 1, r.valor);
    }
    Anexar(e, std::move(ret));
  }
  if (v101) valor(e, "vtLiqFaturas", 0, v.ValorLiquidoNfse);
  TNoXml iss = CriarElemento("ISS");
  if (v.IssRetido == stNormal) {
    valor(*iss, "vBCISS", 0, totBCISS_);
    valor(*iss, "vISS", 0, totISS_);
  } else if (v.IssRetido == stRetencao) {
    valor(*iss, "vBCSTISS", 0, v.ValorServicos);
    valor(*iss, "vSTISS", 0, v.ValorIssRetido);
  }
  Anexar(e, std::move(iss));
  return total;
}

TNoXml TNFSeW_Infisc::GerarParcelas() {
  const TParcelasCollection& ps = NFSe().CondicaoPagamento.Parcelas;
  const bool v101 = versao_ == ve101;
  TNoXml g = CriarElemento(v101 ? "faturas" : "cobr");
  for (int i = 0; i < ps.Count(); ++i) {
    const TParcelasCollectionItem& p = ps.Items(i);
    TNoXml e = CriarElemento(v101 ? "fat" : "dup");
    if (v101) {
      Campo(*e, tcStr, "#1", "nItem", 1, 9, 1, std::to_string(i + 1));
      Campo(*e, tcStr, "#1", "nFat", 1, 9, 1, p.Parcela);
      Campo(*e, tcDat, "#1", "dVenc", 1, 10, 1, p.DataVencimento);
      Campo(*e, tcDe2, "#1", "vFat", 1, 15, 1, p.Valor);
    } else {
      Campo(*e, tcStr, "#1", "nDup", 1, 9, 1, p.Parcela);
      Campo(*e, tcDat, "#1", "dVenc", 1, 10, 1, p.DataVencimento);
      Campo(*e, tcDe2, "#1", "vDup", 1, 15, 1, p.Valor);
      Campo(*e, tcStr, "#1", "bBol", 1, 1, 1, "2");
    }
    Anexar(*g, std::move(e));
  }
  if (ps.Count() > kMaxOcorrenciasInfisc)
    RegistrarAlerta("#54", v101 ? "fat" : "dup", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo " +
                        std::to_string(kMaxOcorrenciasInfisc));
  return g;
}

void TNFSeW_Infisc::GerarInformacoes(TRUViXmlNode& inf) {
  const TNFSe& n = NFSe();
  if (versao_ != ve101) {
    if (rtl::Trim(n.OutrasInformacoes).empty()) return;
    TNoXml obs = CriarElemento("Observacoes");
    Campo(*obs, tcStr, "#1", "xinf", 1, 100, 1, rtl::UTF8Copy(n.OutrasInformacoes, 1, 100));
    Anexar(inf, std::move(obs));
    return;
  }
  Campo(inf, tcStr, "#1", "infAdicLT", 1, 100, 1, std::to_string(n.Servico.MunicipioIncidencia));
  // Pieces of 250 characters, each its own infAdic.
  const std::string& texto = n.OutrasInformacoes;
  const int total = rtl::UTF8Length(texto);
  for (int i = 0; i < total; i += kTamanhoInfAdic)
    Campo(inf, tcStr, "#1", "infAdic", 1, 100, 1,
          rtl::UTF8Copy(texto, i + 1, kTamanhoInfAdic));
  Campo(inf, tcStr, "#1", "infAdicAT", 1, 1, 1, n.infAdicAT == snSim ? "1" : "0");
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_Infisc::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = Arquivo().find("NFS-e") != std::string::npos ? txmlNFSe : txmlRPS;
  TNFSe& n = NFSe();
  n.tpXML = tpXML;
  // The lists are the document's: a note found again by a query is not appended to.
  n.Servico.ItemServico.Clear();
  n.Despesa.Clear();
  n.CondicaoPagamento.Parcelas.Clear();
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(n.Servico.Discriminacao);
  return ok;
}

bool TNFSeR_Infisc::LerXmlRps(const TRUViXmlNode& raiz) { return LerXmlNfse(raiz); }

bool TNFSeR_Infisc::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* e = Filho(&raiz, "NFS-e");
  if (e == nullptr) e = Filho(&raiz, "infNFSe");
  if (e == nullptr) return true;
  if (const TRUViXmlNode* g = Filho(e, "Id")) LerId(*g);
  const TRUViXmlNode* prest = Filho(e, "emit");
  if (prest == nullptr) prest = Filho(e, "prest");
  if (prest != nullptr) LerPrestador(*prest);
  if (const TRUViXmlNode* g = Filho(e, "TomS")) LerTomador(*g);
  if (const TRUViXmlNode* g = Filho(e, "dadosDaObra")) LerObra(*g);
  LerItens(*e);
  if (const TRUViXmlNode* g = Filho(e, "total")) LerTotal(*g);
  if (const TRUViXmlNode* g = Filho(e, "despesas")) LerDespesas(*g);
  if (const TRUViXmlNode* g = Filho(e, "transportadora")) LerTransportadora(*g);
  if (const TRUViXmlNode* g = Filho(e, "faturas")) LerParcelas(*g);
  LerInformacoes(*e);
  LerCampoLink();
  return true;
}

void TNFSeR_Infisc::LerId(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  n.cNFSe = Inteiro(&no, "cNFS-e");
  n.CodigoVerificacao = std::to_string(n.cNFSe);
  n.NaturezaOperacao = StrToNaturezaOperacao(Texto(&no, "natOp"));
  n.SeriePrestacao = Texto(&no, "serie");
  n.Numero = Texto(&no, "nNFS-e");
  n.Competencia = DataHora(&no, "dEmi", tcDat);
  n.refNF = Texto(&no, "refNF");
  n.InfID.ID = rtl::OnlyNumber(n.CodigoVerificacao);
  const std::string hora = Texto(&no, "hEmi");
  n.DataEmissao = rtl::DateOf(n.Competencia) +
                  rtl::EncodeTime(rtl::StrToIntDef(hora.substr(0, 2), 0),
                                  rtl::StrToIntDef(hora.size() > 3 ? hora.substr(3, 2) : "", 0),
                                  0, 0);
  n.Servico.CodigoMunicipio = Texto(&no, "cMunFG");
  n.ModeloNFSe = Texto(&no, "mod");
  n.SituacaoNfse = Texto(&no, "cancelada") == "S" ? snCancelado : snNormal;
  n.MotivoCancelamento = Texto(&no, "motCanc");
  n.Producao = Texto(&no, "ambienteEmi") == "1" ? snSim : snNao;
  n.EmpreitadaGlobal = Texto(&no, "empreitadaGlobal") == "1" ? EgConstrucaoCivil : EgOutros;
}

void TNFSeR_Infisc::LerEndereco(const TRUViXmlNode& no, TEndereco& d) {
  d.Endereco = Texto(&no, "xLgr");
  d.Numero = Texto(&no, "nro");
  d.Complemento = Texto(&no, "xCpl");
  d.Bairro = Texto(&no, "xBairro");
  d.CodigoMunicipio = Texto(&no, "cMun");
  d.xMunicipio = Texto(&no, "xMun");
  d.UF = Texto(&no, "UF");
  d.CEP = Texto(&no, "CEP");
  if (d.xMunicipio.empty()) {
    std::string uf;
    d.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(d.CodigoMunicipio, 0), uf);
    if (d.UF.empty()) d.UF = uf;
  }
  d.CodigoPais = Inteiro(&no, "cPais");
  d.xPais = Texto(&no, "xPais");
}

void TNFSeR_Infisc::LerPrestador(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(&no, "xNome");
  p.NomeFantasia = Texto(&no, "xFant");
  p.IdentificacaoPrestador.CpfCnpj = Texto(&no, "CNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(&no, "IM");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(&no, "IE");
  if (const TRUViXmlNode* end = Filho(&no, "end")) LerEndereco(*end, p.Endereco);
  switch (rtl::StrToIntDef(Texto(&no, "regimeTrib"), 1)) {
    case 1: n.RegimeEspecialTributacao = retSimplesNacional; break;
    case 2: n.RegimeEspecialTributacao = retMicroempresarioEmpresaPP; break;
    default: n.RegimeEspecialTributacao = retLucroReal;
  }
  p.Contato.Telefone = Texto(&no, "fone");
  p.Contato.Email = Texto(&no, "xEmail");
  p.Contato.xSite = Texto(&no, "xSite");
}

void TNFSeR_Infisc::LerTomador(const TRUViXmlNode& no) {
  TDadosTomador& t = NFSe().Tomador;
  t.RazaoSocial = Texto(&no, "xNome");
  const std::string cnpj = Texto(&no, "CNPJ");
  t.IdentificacaoTomador.CpfCnpj = cnpj.empty() ? Texto(&no, "CPF") : cnpj;
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(&no, "IM");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(&no, "IE");
  if (const TRUViXmlNode* end = Filho(&no, "ender")) LerEndereco(*end, t.Endereco);
  t.Contato.Telefone = Texto(&no, "fone");
  t.Contato.Email = Texto(&no, "xEmail");
}

void TNFSeR_Infisc::LerObra(const TRUViXmlNode& no) {
  TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  TEndereco& d = c.Endereco;
  d.Endereco = Texto(&no, "xLogObra");
  d.Complemento = Texto(&no, "xComplObra");
  d.Numero = Texto(&no, "vNumeroObra");
  d.Bairro = Texto(&no, "xBairroObra");
  d.CEP = Texto(&no, "xCepObra");
  d.CodigoMunicipio = Texto(&no, "cCidadeObra");
  d.xMunicipio = Texto(&no, "xCidadeObra");
  d.UF = Texto(&no, "xUfObra");
  d.CodigoPais = Inteiro(&no, "cPaisObra");
  d.xPais = Texto(&no, "xPaisObra");
  c.Art = Texto(&no, "numeroArt");
  c.nCei = Texto(&no, "numeroCei");
  c.nProj = Texto(&no, "numeroProj");
  c.nMatri = Texto(&no, "numeroMatri");
}

void TNFSeR_Infisc::LerItens(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  n.Servico.MunicipioIncidencia = 0;
  // The 1.00 retention vRetLei10833-<tax>, else the 1.01 vRet<tax>.
  const auto retencao = [&](const TRUViXmlNode* s, const char* v100, const char* v101) {
    const double v = Decimal(s, v100);
    return v != 0 ? v : Decimal(s, v101);
  };
  for (const TRUViXmlNode* det : Filhos(&no, "det")) {
    LerIBSCBS(Filho(det, "IBSCBS"), n.IBSCBS);
    const TRUViXmlNode* s = Filho(det, "serv");
    if (s == nullptr) continue;
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.CodServ = Texto(s, "cServ");
    it.Descricao = it.CodServ + " - " + Texto(s, "xServ");
    it.Quantidade = Decimal(s, "qTrib", tcDe4);
    it.ValorUnitario = Decimal(s, "vUnit", tcDe3);
    it.DescontoIncondicionado = Decimal(s, "vDesc");
    it.Aliquota = Decimal(s, "pISS");
    it.ValorISS = Decimal(s, "vISS");
    it.BaseCalculo = Decimal(s, "vBCISS");
    it.ValorReducao = Decimal(s, "vRed");
    it.ValorIRRF = Decimal(s, "vRetIR");
    it.AliqRetIRRF = Decimal(s, "pRetIR");
    it.ValorBCRetIRRF = Decimal(s, "vBCRetIR");
    it.ValorPIS = retencao(s, "vRetLei10833-PIS-PASEP", "vRetPISPASEP");
    it.AliqRetPIS = Decimal(s, "pRetPISPASEP");
    it.ValorBCPIS = Decimal(s, "vBCPISPASEP");
    it.ValorCOFINS = retencao(s, "vRetLei10833-COFINS", "vRetCOFINS");
    it.AliqRetCOFINS = Decimal(s, "pRetCOFINS");
    it.ValorBCCOFINS = Decimal(s, "vBCCOFINS");
    it.ValorCSLL = retencao(s, "vRetLei10833-CSLL", "vRetCSLL");
    it.AliqRetCSLL = Decimal(s, "pRetCSLL");
    it.ValorBCCSLL = Decimal(s, "vBCCSLL");
    it.ValorINSS = Decimal(s, "vRetINSS");
    it.AliqRetINSS = Decimal(s, "pRetINSS");
    it.ValorBCINSS = Decimal(s, "vBCINSS");
    it.CodLCServ = Texto(s, "cLCServ");
    it.ValorTotal = Decimal(s, "vServ", tcDe3);
    if (const TRUViXmlNode* st = Filho(det, "ISSST")) {
      it.AliqISSST = Decimal(st, "pISSST");
      it.ValorISSST = Decimal(st, "vISSST");
      it.BaseCalculo = Decimal(st, "vBCST");
    }
    it.totalAproxTribServ = Decimal(s, "totalAproxTribServ");
    if (n.Servico.MunicipioIncidencia == 0)
      n.Servico.MunicipioIncidencia = rtl::StrToIntDef(Texto(s, "localTributacao"), 0);
    if (n.Servico.CodigoNBS.empty()) n.Servico.CodigoNBS = Texto(s, "cNBS");
    const std::string tp = Texto(s, "tpRetPisCofins");
    if (!tp.empty()) {
      bool ok = false;
      n.Servico.Valores.tribFed.tpRetPisCofins = StrTotpRetPisCofins(ok, tp);
    }
  }
}

void TNFSeR_Infisc::LerTotal(const TRUViXmlNode& no) {
  TValores& v = NFSe().Servico.Valores;
  v.ValorServicos = Decimal(&no, "vServ");
  v.DescontoIncondicionado = Decimal(&no, "vDesc");
  v.ValorLiquidoNfse = Decimal(&no, "vtLiq");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.ValorDespesasNaoTributaveis = Decimal(&no, "vtDespesas");
  v.totalAproxTrib = Decimal(&no, "totalAproxTrib");
  if (const TRUViXmlNode* iss = Filho(&no, "ISS")) {
    v.BaseCalculo = Decimal(iss, "vBCISS");
    v.ValorIss = Decimal(iss, "vISS");
    v.ValorIssRetido = Decimal(iss, "vSTISS");
    if (v.ValorIssRetido > 0) v.IssRetido = stRetencao;
  }
  if (const TRUViXmlNode* ret = Filho(&no, "Ret")) {
    v.ValorIr = Decimal(ret, "vRetIR");
    v.ValorPis = Decimal(ret, "vRetPISPASEP");
    v.ValorCofins = Decimal(ret, "vRetCOFINS");
    v.ValorCsll = Decimal(ret, "vRetCSLL");
    v.ValorInss = Decimal(ret, "vRetINSS");
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
}

void TNFSeR_Infisc::LerDespesas(const TRUViXmlNode& no) {
  for (const TRUViXmlNode* d : Filhos(&no, "despesa")) {
    TDespesaCollectionItem& x = NFSe().Despesa.New();
    x.nItemDesp = Texto(d, "nItemDesp");
    x.xDesp = Texto(d, "xDesp");
    x.dDesp = DataHora(d, "dDesp", tcDat);
    x.vDesp = Decimal(d, "vDesp");
  }
}

void TNFSeR_Infisc::LerTransportadora(const TRUViXmlNode& no) {
  TDadosTransportadora& t = NFSe().Transportadora;
  t.xNomeTrans = Texto(&no, "xNomeTrans");
  t.xCpfCnpjTrans = Texto(&no, "xCpfCnpjTrans");
  t.xInscEstTrans = Texto(&no, "xInscEstTrans");
  t.xPlacaTrans = Texto(&no, "xPlacaTrans");
  t.xEndTrans = Texto(&no, "xEndTrans");
  t.cMunTrans = rtl::StrToIntDef(Texto(&no, "cMunTrans"), 0);
  t.xMunTrans = Texto(&no, "xMunTrans");
  t.xUFTrans = Texto(&no, "xUfTrans");
  t.cPaisTrans = rtl::StrToIntDef(Texto(&no, "cPaisTrans"), 0);
  t.xPaisTrans = Texto(&no, "xPaisTrans");
  bool ok = false;
  t.vTipoFreteTrans = StrToFrete(ok, Texto(&no, "vTipoFreteTrans"));
}

void TNFSeR_Infisc::LerParcelas(const TRUViXmlNode& no) {
  for (const TRUViXmlNode* f : Filhos(&no, "fat")) {
    TParcelasCollectionItem& p = NFSe().CondicaoPagamento.Parcelas.New();
    p.Parcela = Texto(f, "nFat");
    p.DataVencimento = DataHora(f, "dVenc", tcDat);
    p.Valor = Decimal(f, "vFat");
  }
}

void TNFSeR_Infisc::LerInformacoes(const TRUViXmlNode& no) {
  TNFSe& n = NFSe();
  std::string texto;
  for (const TRUViXmlNode* i : Filhos(&no, "infAdic")) texto += i->Content();
  n.OutrasInformacoes = ComQuebras(texto);
  n.infAdicAT = Texto(&no, "infAdicAT") == "1" ? snSim : snNao;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceInfisc::TRUViNFSeXWebserviceInfisc(TRUViNFSeX& owner, TMetodo metodo,
                                                       const std::string& url,
                                                       std::string nameSpace)
    : TRUViNFSeXWebserviceSoap11(owner, metodo, url, "POST", "text/xml"),
      ns_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceInfisc::Chamar(const std::string& envoltorio,
                                               const std::string& resposta,
                                               const std::string& aMSG) {
  SetMsgOrig(aMSG);
  return Executar("", "<" + envoltorio + ">" + aMSG + "</" + envoltorio + ">", {resposta},
                  {"xmlns=\"" + ns_ + "\""});
}

std::string TRUViNFSeXWebserviceInfisc::Recepcionar(const std::string&, const std::string& m) {
  return Chamar("enviarLoteNotasRequest", "confirmaLote", m);
}
std::string TRUViNFSeXWebserviceInfisc::ConsultarLote(const std::string&, const std::string& m) {
  return Chamar("obterCriticaLoteRequest", "resultadoLote", m);
}
std::string TRUViNFSeXWebserviceInfisc::ConsultarNFSePorFaixa(const std::string&,
                                                              const std::string& m) {
  return Chamar("obterLoteNotaFiscalRequest", "resPedidoLoteNFSe", m);
}
std::string TRUViNFSeXWebserviceInfisc::ConsultarNFSePorChave(const std::string&,
                                                              const std::string& m) {
  return Chamar("obterNotaFiscalRequest", "resPedidoNFSe", m);
}
std::string TRUViNFSeXWebserviceInfisc::Cancelar(const std::string&, const std::string& m) {
  return Chamar("cancelarNotaFiscalRequest", "resCancelaNFSe", m);
}

namespace {

bool Analisavel(const std::string& xml) {
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(xml);
    return doc.Root() != nullptr;
  } catch (const rtl::Exception&) {
    return false;
  }
}

}  // namespace

std::string TRUViNFSeXWebserviceInfisc::TratarXmlRetornado(const std::string& aXML) {
  const std::string corpo = TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
  const std::string decodificado = LimparRetornoProprio(corpo, true);
  // An answer that came as plain XML keeps its escaped text ("&lt;" in a description):
  // decoded, such a text would no longer parse.
  if (Analisavel(decodificado) || !Analisavel(corpo)) return decodificado;
  return dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(corpo)));
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderInfisc::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador = "";
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaPorFaixa = true;
  g.DetalharServico = true;
  g.Autenticacao.RequerCertificado = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarFaixaNfse = s.ConsultarNfseChave =
      s.CancelarNfse = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "1.00";
  ws.VersaoAtrib = "1.0";
  ws.AtribVerLote = "versao";
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, false));
}

void TRUViNFSeProviderInfisc101::DefinirConfiguracao() {
  TRUViNFSeProviderInfisc::DefinirConfiguracao();
  TConfigAssinar& a = ConfigAssinar();
  a.LoteRps = a.ConsultarLote = a.ConsultarNFSePorFaixa = a.ConsultarNFSePorChave =
      a.CancelarNFSe = true;
  a.IncluirURI = false;
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "1.1";
  ws.VersaoAtrib = "1.0";
  ws.AtribVerLote = "versao";
  TConfigMsgDados& m = ConfigMsgDados();
  const auto elemento = [](TDocElement& d, const char* nome) { d.InfElemento = d.DocElemento = nome; };
  elemento(m.LoteRps, "envioLote");
  elemento(m.ConsultarLote, "pedidoStatusLote");
  elemento(m.ConsultarNFSePorFaixa, "pedidoLoteNFSe");
  elemento(m.ConsultarNFSePorChave, "pedidoNFSe");
  elemento(m.CancelarNFSe, "pedCancelaNFSe");
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderInfisc::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Infisc>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderInfisc101::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_Infisc101>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderInfisc::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_Infisc>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderInfisc::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  const bool producao = Owner().Configuracoes().WebServices().AmbienteCodigo() == 1;
  const TConfigWebServices& ws = ConfigWebServices();
  const std::string ns = rtl::Trim(producao ? ws.Producao.NameSpace : ws.Homologacao.NameSpace);
  // The vendor's namespace is the installer's: nothing goes out under a guessed one.
  if (ns.empty())
    throw ERUViNFSeException(std::string("Não informado o ") +
                             (producao ? "ProNameSpace" : "HomNameSpace") +
                             " (namespace do serviço) do provedor Infisc no arquivo de serviços.");
  return std::make_unique<TRUViNFSeXWebserviceInfisc>(Owner(), metodo, url, ns);
}

std::string TRUViNFSeProviderInfisc::SimNaoToStr(TnfseSimNao t) {
  return t == snSim ? "S" : "N";
}

TnfseSimNao TRUViNFSeProviderInfisc::StrToSimNao(bool& ok, const std::string& s) {
  ok = rtl::SameText(s, "S") || rtl::SameText(s, "N");
  return rtl::SameText(s, "S") ? snSim : snNao;
}

std::string TRUViNFSeProviderInfisc::Abertura(const std::string& raiz) const {
  TRUViNFSeProviderInfisc& self = const_cast<TRUViNFSeProviderInfisc&>(*this);
  const TConfigWebServices& ws = self.ConfigWebServices();
  std::string cnpj;
  for (const char c : Owner().Configuracoes().Geral().Emitente().CNPJ)
    if (std::isalnum(static_cast<unsigned char>(c))) cnpj += c;
  return "<" + raiz + " " + ws.AtribVerLote + "=\"" + ws.VersaoAtrib + "\"><CNPJ>" +
         rtl::UpperCase(cnpj) + "</CNPJ>";
}

std::string TRUViNFSeProviderInfisc::PrepararRpsParaLote(const std::string& xml) {
  return "<NFS-e>" + ConteudoDoElemento(xml, "NFS-e") + "</NFS-e>";
}

void TRUViNFSeProviderInfisc::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const TConfigWebServices& ws = ConfigWebServices();
  p.Versao = " " + ws.AtribVerLote + "=\"" + ws.VersaoAtrib + "\"";
  r.ArquivoEnvio = Abertura("envioLote") + "<dhTrans>" +
                   rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", rtl::Now()) + "</dhTrans>" + p.Xml +
                   "</envioLote>";
}

void TRUViNFSeProviderInfisc::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                  TNFSeWebserviceResponse& r,
                                                  const std::string& elementoLista,
                                                  const std::string& elementoMensagem) {
  if (raiz == nullptr) return;
  // The answer's own situation decides, not one left by an earlier answer.
  const bool aceita = abrasf::Texto(raiz, "sit") == "100";
  const TRUViXmlNode* lista = Filho(raiz, elementoLista);
  if (lista == nullptr) lista = raiz;
  for (const TRUViXmlNode* m : Filhos(lista, elementoMensagem)) {
    std::string texto = abrasf::Texto(m, "mot");
    if (texto.empty()) texto = rtl::Trim(m->Content());
    if (texto.empty()) continue;
    if (aceita)
      AdicionarAlerta(r, "", texto);
    else
      AdicionarErro(r, "", texto);
  }
}

void TRUViNFSeProviderInfisc::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.NumeroLote = abrasf::Texto(&raiz, "cLote");
    r.Data = abrasf::Data(&raiz, "dhRecbto", tcDatHor);
    r.Situacao = abrasf::Texto(&raiz, "sit");
    LerMensagensRetorno(&raiz, r, "motivos", "mot");
  });
}

void TRUViNFSeProviderInfisc::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio = Abertura("pedidoStatusLote") + "<cLote>" + EscaparValorXml(r.NumeroLote) +
                   "</cLote></pedidoStatusLote>";
}

void TRUViNFSeProviderInfisc::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    r.NumeroLote = abrasf::Texto(&raiz, "cLote");
    r.Data = abrasf::Data(&raiz, "dhRecbto", tcDatHor);
    r.Situacao = abrasf::Texto(&raiz, "sit");
    std::vector<TRUViXmlNode*> nfses = Filhos(&raiz, "NFS-e");
    if (nfses.empty()) nfses = Filhos(&raiz, "NFSe");
    if (nfses.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nf : nfses) {
      r.idNota = abrasf::Texto(nf, "chvAcessoNFSe");
      r.Situacao = abrasf::Texto(nf, "sit");
      TNFSeResumoCollectionItem& s = r.Resumos.New();
      s.ChaveDFe = r.idNota;
      s.Situacao = r.Situacao;
      LerMensagensRetorno(nf, r, "motivos", "mot");
    }
  });
}

void TRUViNFSeProviderInfisc::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  r.Metodo = tmConsultarNFSePorFaixa;
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  const auto numeros = [&] {
    return "<notaInicial>" + EscaparValorXml(i.NumeroIniNFSe) + "</notaInicial><notaFinal>" +
           EscaparValorXml(i.NumeroFinNFSe) + "</notaFinal>";
  };
  const auto data = [](const char* tag, rtl::TDateTime d) {
    return std::string("<") + tag + ">" + rtl::FormatDateTime("YYYY-MM-DD", d) + "</" + tag + ">";
  };
  std::string criterios;
  if (ConfigGeral().Versao == ve101) {
    criterios = numeros();
    if (i.DataInicial != 0) criterios += data("emissaoInicial", i.DataInicial);
    if (i.DataFinal != 0) criterios += data("emissaoFinal", i.DataFinal);
  } else if (!i.NumeroIniNFSe.empty() && !i.NumeroFinNFSe.empty()) {
    criterios = numeros();
  } else {
    criterios = data("emissaoInicial", i.DataInicial) + data("emissaoFinal", i.DataFinal);
  }
  if (!i.SerieNFSe.empty())
    criterios += "<serieNotaFiscal>" + EscaparValorXml(i.SerieNFSe) + "</serieNotaFiscal>";
  r.ArquivoEnvio = Abertura("pedidoLoteNFSe") + criterios + "</pedidoLoteNFSe>";
}

void TRUViNFSeProviderInfisc::PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
  const std::string& chave = r.InfConsultaNFSe.ChaveNFSe;
  if (chave.empty()) return AdicionarErro(r, "X118", "Chave da NFSe não informada.");
  r.Metodo = tmConsultarNFSePorChave;
  r.ArquivoEnvio = Abertura("pedidoNFSe") + "<chvAcessoNFS-e>" + EscaparValorXml(chave) +
                   "</chvAcessoNFS-e></pedidoNFSe>";
}

void TRUViNFSeProviderInfisc::LerNotasRetornadas(TNFSeConsultaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "motivos", "mot");
    std::vector<TRUViXmlNode*> nfses = Filhos(&raiz, "NFS-e");
    if (nfses.empty()) nfses = Filhos(&raiz, "NFSe");
    if (nfses.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nf : nfses) {
      const TRUViXmlNode* id = Filho(Filho(nf, "infNFSe"), "Id");
      if (id == nullptr) break;
      TNotaFiscal* nota = Owner().NotasFiscais().FindByNFSe(abrasf::Texto(id, "nNFS-e"));
      SalvarArquivoNFSe(CarregarNFSeRetornada(nota, nf->OuterXml()));
    }
  });
}

void TRUViNFSeProviderInfisc::TratarRetornoConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  LerNotasRetornadas(r);
}

void TRUViNFSeProviderInfisc::TratarRetornoConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
  LerNotasRetornadas(r);
}

void TRUViNFSeProviderInfisc::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.ChaveNFSe.empty()) return AdicionarErro(r, "X118", "Chave da NFSe não informada.");
  if (c.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  r.ArquivoEnvio = Abertura("pedCancelaNFSe") + "<chvAcessoNFS-e>" + EscaparValorXml(c.ChaveNFSe) +
                   "</chvAcessoNFS-e><motivo>" + EscaparValorXml(c.CodCancelamento) +
                   "</motivo></pedCancelaNFSe>";
}

void TRUViNFSeProviderInfisc::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "motivos", "mot");
    r.DataCanc = abrasf::Data(&raiz, "dhRecbto", tcDatHor);
    r.Protocolo = abrasf::Texto(&raiz, "nProt");
    r.Situacao = abrasf::Texto(&raiz, "sit");
    if (r.Situacao == "100") r.DescSituacao = "NFS-e Cancelada";
  });
}

}  // namespace nfse
