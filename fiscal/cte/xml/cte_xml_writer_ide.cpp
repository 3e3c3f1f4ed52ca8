// infCte with its groups in the order of each model, the identification ide with its takers,
// the states crossed by a CT-e OS and the government purchase, and the protocol protCTe.
#include "fiscal/core/conversao.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace cte {

using escrita::AnexarNos;

TNoXml TCTeXmlWriter::GerarInfCte() {
  TNoXml infCte = CriarElemento("infCte");
  infCte->SetAttribute("Id", cte_.infCTe.Id);
  infCte->SetAttribute("versao", escrita::VersaoTexto(cte_.infCTe.versao));

  infCte->AppendLeaf(GerarIde());
  infCte->AppendLeaf(GerarCompl());
  infCte->AppendLeaf(GerarEmit());

  const auto pgtoVinc = [&] {
    if (cte_.pgtoVinc.pgto.Count() > 0) infCte->AppendLeaf(GerarPgtoVinc());
  };
  const auto complementoEAnulacao = [&] {
    if (Versao400()) {
      AnexarNos(*infCte, GerarInfCteComp10());
    } else {
      infCte->AppendLeaf(GerarInfCteComp());
      infCte->AppendLeaf(GerarInfCteAnu());
    }
  };

  switch (modeloDF_) {
    case moGTVe:
      infCte->AppendLeaf(GerarRem());
      infCte->AppendLeaf(GerarDest());
      infCte->AppendLeaf(GerarOrigem());
      infCte->AppendLeaf(GerarDestino());
      infCte->AppendLeaf(GerarDetGTV());
      break;
    case moCTeOS:
      infCte->AppendLeaf(GerarToma());
      infCte->AppendLeaf(GerarVPrest());
      infCte->AppendLeaf(GerarImp());
      pgtoVinc();
      infCte->AppendLeaf(GerarInfCTeNorm());
      complementoEAnulacao();
      break;
    case moCTeSimp:
      infCte->AppendLeaf(GerarToma());
      infCte->AppendLeaf(GerarInfCarga(cte_.infCarga));
      AnexarNos(*infCte, GerarDet());
      infCte->AppendLeaf(GerarInfModalSimp());
      infCte->AppendLeaf(GerarCobr(cte_.cobr));
      infCte->AppendLeaf(GerarInfCteSub(cte_.infCteSub));
      infCte->AppendLeaf(GerarImp());
      pgtoVinc();
      infCte->AppendLeaf(GerarTotal());
      break;
    case moCTe:
      infCte->AppendLeaf(GerarRem());
      infCte->AppendLeaf(GerarExped());
      infCte->AppendLeaf(GerarReceb());
      infCte->AppendLeaf(GerarDest());
      infCte->AppendLeaf(GerarVPrest());
      infCte->AppendLeaf(GerarImp());
      pgtoVinc();
      infCte->AppendLeaf(GerarInfCTeNorm());
      complementoEAnulacao();
      break;
  }

  AnexarNos(*infCte, GerarAutXML());
  if (Desde300()) infCte->AppendLeaf(GerarInfRespTec());
  return infCte;
}

TNoXml TCTeXmlWriter::GerarIde() {
  TIde& ide = cte_.ide;
  TNoXml no = CriarElemento("ide");
  dfe::TRUViXmlNode& g = *no;

  Campo(g, dfe::tcInt, "#005", "cUF", 2, 2, 1, ide.cUF, "Código IBGE da UF");
  if (!dfe::CodigoUFValido(ide.cUF)) Invalido("#005", "cUF", "Código IBGE da UF");
  Campo(g, dfe::tcInt, "#006", "cCT", 8, 8, 1, ide.cCT, "Código do Documento Fiscal");
  Campo(g, dfe::tcInt, "#007", "CFOP", 4, 4, 1, ide.CFOP, "CFOP");
  Campo(g, dfe::tcStr, "#008", "natOp", 1, 60, 1, ide.natOp, "Descrição da Natureza da Operação");
  if (versaoDF_ == ve200)
    Campo(g, dfe::tcStr, "#009", "forPag", 1, 1, 1, ForPagToStr(ide.forPag),
          "Indicador da forma de pagamento");
  Campo(g, dfe::tcInt, "#010", "mod", 2, 2, 1, ide.modelo, "");
  Campo(g, dfe::tcInt, "#011", "serie", 1, 3, 1, ide.serie, "Série do Documento Fiscal");
  Campo(g, dfe::tcInt, "#012", "nCT", 1, 9, 1, ide.nCT, "Numero do Documento Fiscal");
  if (Desde300())
    Campo(g, dfe::tcStr, "#013", "dhEmi", 25, 25, 1, DataHoraComFuso(ide.dhEmi, ide.dhEmiFuso),
          "Data de emissão");
  else
    Campo(g, dfe::tcDatHor, "#013", "dhEmi", 19, 19, 1, ide.dhEmi, "Data de emissão");
  Campo(g, dfe::tcStr, "#014", "tpImp", 1, 1, 1, dfe::TipoImpressaoToStr(ide.tpImp),
        "Formato de Impressão do Documento Auxiliar");
  Campo(g, dfe::tcStr, "#015", "tpEmis", 1, 1, 1, dfe::TpEmisToStr(ide.tpEmis),
        "Tipo de Emissão");
  Campo(g, dfe::tcInt, "#016", "cDV", 1, 1, 1, ide.cDV, "Digito Verificador");
  Campo(g, dfe::tcStr, "#017", "tpAmb", 1, 1, 1, dfe::TpAmbToStr(ide.tpAmb),
        "Identificação do Ambiente");
  Campo(g, dfe::tcStr, "#018", "tpCTe", 1, 1, 1, TpCTeToStr(ide.tpCTe), "Tipo do Conhecimento");
  if (!ModeloGTVe())
    Campo(g, dfe::tcStr, "#019", "procEmi", 1, 1, 1, dfe::ProcessoEmissaoToStr(ide.procEmi),
          "Processo de emissão do DF-e");
  Campo(g, dfe::tcStr, "#020", "verProc", 1, 20, 1, ide.verProc, "Versão do processo de emissão");
  if (ModeloCTe() && Desde300() && ide.indGlobalizado == dfe::tiSim)
    Campo(g, dfe::tcStr, "#020", "indGlobalizado", 1, 1, 1,
          dfe::IndicadorToStr(ide.indGlobalizado), "Indicador de CT-e Globalizado");
  if (versaoDF_ == ve200)
    CampoChave(g, "#021", "refCTE", 0, ide.refCTe, "Chave de acesso do CT-e referenciado", "#021",
               "Chave de acesso do CT-e referenciado");

  Campo(g, dfe::tcInt, "#022", "cMunEnv", 7, 7, 1, ide.cMunEnv,
        "Código do Município onde o CT-e está sendo emitido");
  if (!dfe::CodigoMunicipioValido(ide.cMunEnv))
    Invalido("#022", "cMunEnv", "Código do Município onde o CT-e está sendo emitido");
  Campo(g, dfe::tcStr, "#023", "xMunEnv", 2, 60, 1, ide.xMunEnv, "Nome do município");
  Campo(g, dfe::tcStr, "#024", "UFEnv", 2, 2, 1, ide.UFEnv, "Sigla da UF");
  if (!dfe::UFValida(ide.UFEnv)) Invalido("#024", "UFEnv", "Sigla da UF");
  Campo(g, dfe::tcStr, "#025", "modal", 2, 2, 1, dfe::ModalToStr(ide.modal), "Tipo de Modal");
  Campo(g, dfe::tcStr, "#026", "tpServ", 1, 1, 1, TpServicoToStr(ide.tpServ), "Tipo do Serviço");
  if (ModeloCTeOS() && Desde300())
    Campo(g, dfe::tcStr, "#027", "indIEToma", 1, 1, 1, dfe::IndIEDestToStr(ide.indIEToma),
          "Indicador de I.E. do tomador");

  if (ModeloCTeSimp()) {
    Campo(g, dfe::tcStr, "#028", "UFIni", 2, 2, 1, ide.UFIni, "Sigla da UF");
    if (!dfe::UFValida(ide.UFIni)) Invalido("#028", "UFIni", "Sigla da UF");
    Campo(g, dfe::tcStr, "#029", "UFFim", 2, 2, 1, ide.UFFim, "Sigla da UF");
    if (!dfe::UFValida(ide.UFFim)) Invalido("#029", "UFFim", "Sigla da UF");
  }

  if (ModeloCTe() || ModeloCTeOS()) {
    // Required and checked in the CT-e; optional and unchecked in the CT-e OS.
    const bool cte = ModeloCTe();
    const int occ = cte ? 1 : 0;
    const char* descMun = "Código do Município onde o CT-e está sendo emitido";
    Campo(g, dfe::tcInt, "#028", "cMunIni", 7, 7, occ, ide.cMunIni, descMun);
    if (cte && !dfe::CodigoMunicipioValido(ide.cMunIni)) Invalido("#028", "cMunIni", descMun);
    Campo(g, dfe::tcStr, "#029", "xMunIni", 2, 60, occ, ide.xMunIni, "Nome do município");
    Campo(g, dfe::tcStr, "#030", "UFIni", 2, 2, occ, ide.UFIni, "Sigla da UF");
    if (cte && !dfe::UFValida(ide.UFIni)) Invalido("#030", "UFIni", "Sigla da UF");
    Campo(g, dfe::tcInt, "#031", "cMunFim", 7, 7, occ, ide.cMunFim, descMun);
    if (cte && !dfe::CodigoMunicipioValido(ide.cMunFim)) Invalido("#031", "cMunFim", descMun);
    Campo(g, dfe::tcStr, "#032", "xMunFim", 2, 60, occ, ide.xMunFim, "Nome do município");
    Campo(g, dfe::tcStr, "#033", "UFFim", 2, 2, occ, ide.UFFim, "Sigla da UF");
    if (cte && !dfe::UFValida(ide.UFFim)) Invalido("#033", "UFFim", "Sigla da UF");
  }

  if (ModeloCTe() || ModeloCTeSimp()) {
    Campo(g, dfe::tcStr, "#034", "retira", 1, 1, 1, TpRetiraToStr(ide.retira),
          "Recebedor retira na Filial?");
    Campo(g, dfe::tcStr, "#035", "xDetRetira", 1, 160, 0, ide.xDetRetira, "Detalhes da Retirada");
  }
  if ((ModeloCTe() || ModeloGTVe()) && Desde300())
    Campo(g, dfe::tcStr, "#036", "indIEToma", 1, 1, 1, dfe::IndIEDestToStr(ide.indIEToma),
          "Indicador de I.E. do tomador");
  if (ModeloGTVe()) {
    Campo(g, dfe::tcStr, "#037", "dhSaidaOrig", 25, 25, 1, DataHoraComFuso(ide.dhSaidaOrig, ide.dhSaidaOrigFuso),
          "Data de emissão");
    Campo(g, dfe::tcStr, "#038", "dhChegadaDest", 25, 25, 1, DataHoraComFuso(ide.dhChegadaDest, ide.dhChegadaDestFuso),
          "Data de emissão");
  }
  if (ModeloCTe() || ModeloGTVe()) {
    g.AppendLeaf(GerarToma3());
    g.AppendLeaf(GerarToma4());
  }
  if (ModeloCTeOS()) AnexarNos(g, GerarInfPercurso());

  if (ide.tpEmis == dfe::teFSDA) {
    if (Desde300())
      Campo(g, dfe::tcStr, "#057", "dhCont", 25, 25, 1, DataHoraComFuso(ide.dhCont, ide.dhContFuso),
            "Data e Hora da entrada em contingência");
    else
      Campo(g, dfe::tcDatHor, "#057", "dhCont", 19, 19, 1, ide.dhCont,
            "Data e Hora da entrada em contingência");
    Campo(g, dfe::tcStr, "#058", "xJust", 15, 256, 1, ide.xJust,
          "Justificativa da entrada em contingência");
  }
  g.AppendLeaf(GerarGCompraGov());
  return no;
}

TNoXml TCTeXmlWriter::GerarToma3() {
  if (!rtl::Trim(cte_.ide.toma4.xNome).empty()) return nullptr;
  const char* nome = versaoDF_ == ve200 ? "toma03" : (ModeloGTVe() ? "toma" : "toma3");
  TNoXml no = CriarElemento(nome);
  Campo(*no, dfe::tcStr, "#036", "toma", 1, 1, 1, TpTomadorToStr(cte_.ide.toma03.Toma),
        "Tomador do Serviço");
  return no;
}

TNoXml TCTeXmlWriter::GerarToma4() {
  TToma4& toma4 = cte_.ide.toma4;
  if (rtl::Trim(toma4.IE).empty() && rtl::Trim(toma4.xNome).empty()) return nullptr;
  TNoXml no = CriarElemento(ModeloGTVe() ? "tomaTerceiro" : "toma4");
  dfe::TRUViXmlNode& g = *no;
  Campo(g, dfe::tcStr, "#038", "toma", 1, 1, 1, TpTomadorToStr(toma4.toma), "Tomador do Serviço");
  DocumentoParte(g, "#039", "#040", toma4.CNPJCPF, toma4.enderToma.cPais);
  g.AppendLeaf(GerarIE(toma4.IE, toma4.enderToma.UF));
  Campo(g, dfe::tcStr, "#042", "xNome", 2, 60, 1, toma4.xNome, "Razão social ou Nome");
  Campo(g, dfe::tcStr, "#043", "xFant", 2, 60, 0, toma4.xFant, "Nome fantasia");
  Campo(g, dfe::tcStr, "#044", "fone", 7, 12, 0, rtl::OnlyNumber(toma4.fone), "Telefone");
  g.AppendLeaf(GerarEndereco("enderToma", toma4.enderToma));
  Campo(g, dfe::tcStr, "#056", "email", 1, 60, 0, toma4.email, "Endereço de E-mail");
  return no;
}

TNosXml TCTeXmlWriter::GerarInfPercurso() {
  const TinfPercursoCollection& lista = cte_.ide.infPercurso;
  TNosXml nos;
  for (const TinfPercursoCollectionItem& item : lista) {
    TNoXml no = CriarElemento("infPercurso");
    Campo(*no, dfe::tcStr, "#024", "UFPer", 2, 2, 1, item.UFPer,
          "Sigla da UF do percurso do veículo");
    nos.push_back(std::move(no));
  }
  AlertarOcorrencias(lista.Count(), 10, "10", "#023", "infPercurso", "");
  return nos;
}

TNoXml TCTeXmlWriter::GerarGCompraGov() {
  const TgCompraGovReduzido& g = cte_.ide.gCompraGov;
  if (!(g.pRedutor > 0)) return nullptr;
  TNoXml no = CriarElemento("gCompraGov");
  Campo(*no, dfe::tcStr, "B32", "tpEnteGov", 1, 1, 1, dfe::TpEnteGovToStr(g.tpEnteGov),
        "Tipo de Ente governamental");
  Campo(*no, dfe::tcDe4, "B33", "pRedutor", 1, 7, 1, g.pRedutor,
        "Percentual de redução de aliquota em compra governamental");
  Campo(*no, dfe::tcStr, "B34", "tpOperGov", 1, 1, 1, dfe::TpOperGovToStr(g.tpOperGov),
        "Tipo de Operação com o ente governamental");
  for (const TrefDFeCollectionItem& ref : g.refDFe)
    Campo(*no, dfe::tcStr, "B35", "refDFeAnt", 44, 44, 1, ref.refDFeAnt, "Chave do DFe");
  return no;
}

TNoXml TCTeXmlWriter::GerarProtCTe() {
  // Written as the authority returned it: no field checks, no text cleaning, its own Id and
  // the offset of its receipt time kept; digVal and the authority's message only when given.
  const TProcCTe& p = cte_.procCTe;
  TNoXml prot = CriarElemento("protCTe");
  prot->SetAttribute("versao", escrita::VersaoTexto(cte_.infCTe.versao));
  TNoXml inf = CriarElemento("infProt");
  if (!p.Id.empty()) inf->SetAttribute("Id", p.Id);
  const auto elemento = [&](dfe::TRUViXmlNode& grupo, const char* tag, const std::string& conteudo) {
    TNoXml e = CriarElemento(tag);
    e->SetContent(conteudo);
    grupo.AppendLeaf(std::move(e));
  };
  elemento(*inf, "tpAmb", dfe::TpAmbToStr(p.tpAmb));
  elemento(*inf, "verAplic", p.verAplic);
  elemento(*inf, "chCTe", p.chCTe);
  elemento(*inf, "dhRecbto", DataHoraComFuso(p.dhRecbto, p.dhRecbtoFuso));
  elemento(*inf, "nProt", p.nProt);
  if (!p.digVal.empty()) elemento(*inf, "digVal", p.digVal);
  elemento(*inf, "cStat", std::to_string(p.cStat));
  elemento(*inf, "xMotivo", p.xMotivo);
  prot->AppendLeaf(std::move(inf));
  if (!rtl::Trim(p.xMsg).empty()) {
    TNoXml fisco = CriarElemento("infFisco");
    elemento(*fisco, "cMsg", std::to_string(p.cMsg));
    elemento(*fisco, "xMsg", p.xMsg);
    prot->AppendLeaf(std::move(fisco));
  }
  return prot;
}

}  // namespace cte
