// The datasets of the DAMDFE and event templates: names, fields, and their filling from a
// manifest and from the event request.
#include <initializer_list>
#include <iterator>
#include <utility>

#include "fiscal/core/dfe_report.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/mdfe/eventos/evento_mdfe.h"
#include "fiscal/mdfe/model/mdfe.h"
#include "fiscal/mdfe/print/damdfe_internal.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace mdfe {

namespace {

using db::TFieldType;
constexpr TFieldType T = TFieldType::ftString, M = TFieldType::ftMemo, I = TFieldType::ftInteger,
                     D = TFieldType::ftDateTime, F = TFieldType::ftFloat, B = TFieldType::ftBlob;

struct TCampo {
  const char* nome;
  TFieldType tipo;
  int tamanho;
};

const TCampo kIdentificacao[] = {
    {"Id", T, 44},      {"Chave", T, 60},   {"Protocolo", T, 120}, {"tpAmb", I, 0},
    {"tpEmit", I, 0},   {"Modelo", T, 5},   {"serie", T, 3},       {"nMDF", T, 15},
    {"modal", I, 0},    {"dhEmi", D, 0},    {"tpEmis", I, 0},      {"UFIni", T, 2},
    {"UFFim", T, 2},    {"OBS", M, 0},      {"qCTe", I, 0},        {"qCT", I, 0},
    {"qNFe", I, 0},     {"qNF", I, 0},      {"qMDFe", I, 0},       {"qCarga", F, 0},
    {"dhIniViagem", D, 0}, {"Lacres", M, 0}, {"vCarga", F, 0},     {"qDescPeso", T, 20},
    {"URL", T, 1000}};
const TCampo kEmitente[] = {
    {"CNPJ", T, 18}, {"IE", T, 14},    {"xNome", T, 60}, {"xFant", T, 60}, {"xLgr", T, 60},
    {"Nro", T, 60},  {"xCpl", T, 60},  {"xBairro", T, 60}, {"CMun", T, 7}, {"xMun", T, 60},
    {"UF", T, 2},    {"CEP", T, 9},    {"Fone", T, 15},  {"email", T, 60}, {"site", T, 60}};
const TCampo kMunCarrega[] = {{"xMunCarrega", T, 60}};
const TCampo kModalRodo[] = {
    {"RNTRC", T, 8},     {"CIOT", T, 12},       {"CNPJForn", M, 0}, {"CNPJPg", M, 0},
    {"nCompra", M, 0},   {"vValePed", M, 0},    {"placa", M, 0},    {"RNTRCProp", M, 0},
    {"RENAVAM", M, 0},   {"CNPJCPFProp", M, 0}, {"xNome", M, 0},    {"CPF", M, 0},
    {"infCIOT_CIOT", T, 12}, {"infCIOT_CNPJCPF", T, 20}, {"codAgPorto", T, 16}};
const TCampo kModalAereo[] = {{"nac", T, 4},     {"matr", T, 6},    {"nVoo", T, 9},
                              {"cAerEmb", T, 4}, {"cAerDes", T, 4}, {"dVoo", D, 0}};
const TCampo kModalAqua[] = {{"CNPJAgeNav", T, 18}, {"tpEmb", T, 2},   {"cEmbar", T, 10},
                             {"xEmbar", T, 60},     {"nViag", T, 10},  {"cPrtEmb", T, 5},
                             {"cPrtDest", T, 5}};
const TCampo kModalFerrov[] = {{"xPref", T, 10}, {"dhTrem", D, 0}, {"xOri", T, 3},
                               {"xDest", T, 3},  {"qVag", I, 0}};
const TCampo kModalFerrovVagoes[] = {{"serie", T, 3}, {"nVag", I, 0}, {"nSeq", I, 0}, {"TU", F, 0}};
const TCampo kDocumentos[] = {{"Tipo", T, 5},  {"cMunDescarga", I, 0}, {"xMunDescarga", T, 60},
                              {"Chave", T, 70}, {"idUnidTransp", T, 70}, {"idUnidCarga", T, 70}};
const TCampo kParametros[] = {{"Versao", T, 5},  {"Imagem", T, 256}, {"Sistema", T, 150},
                              {"Usuario", T, 60}, {"QrCodeCarregado", B, 1000},
                              {"LogoCarregado", B, 0}};
const TCampo kPercurso[] = {{"UFPer", T, 2}};
const TCampo kEventos[] = {
    {"DescricaoTipoEvento", T, 150}, {"Modelo", T, 2},       {"Serie", T, 3},
    {"Numero", T, 9},               {"MesAno", T, 5},       {"Barras", T, 44},
    {"ChaveAcesso", T, 60},         {"cOrgao", I, 0},       {"tpAmb", T, 100},
    {"dhEvento", D, 0},             {"TipoEvento", T, 6},   {"DescEvento", T, 100},
    {"nSeqEvento", I, 0},           {"versaoEvento", T, 10}, {"cStat", I, 0},
    {"xMotivo", T, 100},            {"nProt", T, 20},       {"dhRegEvento", D, 0},
    {"xJust", B, 0},                {"xCondUso", B, 0},     {"xCorrecao", B, 0},
    {"xNome", T, 60},               {"CPF", T, 14},         {"nProtEvento", T, 15},
    {"dtEnc", D, 0},                {"cUf", I, 0},          {"cMun", I, 0}};
const TCampo kTermCarrega[] = {{"cTermCarreg", T, 8}, {"xTermCarreg", T, 60}};
const TCampo kTermDescarrega[] = {{"cTermDescarreg", T, 8}, {"xTermDescarreg", T, 60}};
const TCampo kEmbarcaComboio[] = {{"cEmbComb", T, 10}};
const TCampo kInfUnidCargaVazia[] = {{"idUnidCargaVazia", T, 20}, {"tpUnidCargaVazia", T, 20}};
const TCampo kInfUnidTranspVazia[] = {{"idUnidTranspVazia", T, 20}, {"tpUnidTranspVazia", T, 20}};
const TCampo kSeg[] = {{"infResp_respSeg", I, 0}, {"infResp_respSegStr", T, 20},
                       {"infResp_CNPJCPF", T, 20}, {"infSeg_xSeg", T, 30},
                       {"infSeg_CNPJ", T, 20},    {"nApol", T, 20},  {"nAver", M, 0}};
const TCampo kContratantes[] = {{"CNPJCPF", T, 20}};
const TCampo kPeri[] = {{"Chave", T, 44},    {"nONU", T, 4},      {"xNomeAE", T, 150},
                        {"xClaRisco", T, 40}, {"grEmb", T, 6},    {"qTotProd", T, 20},
                        {"qVolTipo", T, 60}};

struct TTabela {
  const char* nome;
  const TCampo* campos;
  std::size_t quantidade;
};

#define QV_TABELA(nome, campos) TTabela{nome, campos, std::size(campos)}
const TTabela kTabelas[] = {
    QV_TABELA("Identificacao", kIdentificacao),  QV_TABELA("Emitente", kEmitente),
    QV_TABELA("MunCarrega", kMunCarrega),        QV_TABELA("ModalRodo", kModalRodo),
    QV_TABELA("ModalAereo", kModalAereo),        QV_TABELA("ModalAqua", kModalAqua),
    QV_TABELA("ModalFerrov", kModalFerrov),      QV_TABELA("ModalFerrovVagoes", kModalFerrovVagoes),
    QV_TABELA("Documentos", kDocumentos),        QV_TABELA("Parametros", kParametros),
    QV_TABELA("Percurso", kPercurso),            QV_TABELA("Eventos", kEventos),
    QV_TABELA("TermCarrega", kTermCarrega),      QV_TABELA("TermDescarrega", kTermDescarrega),
    QV_TABELA("EmbarcaComboio", kEmbarcaComboio), QV_TABELA("InfUnidCargaVazia", kInfUnidCargaVazia),
    QV_TABELA("InfUnidTranspVazia", kInfUnidTranspVazia), QV_TABELA("Seg", kSeg),
    QV_TABELA("Contratantes", kContratantes),    QV_TABELA("Peri", kPeri)};
#undef QV_TABELA

constexpr const char* kCRLFDamdfe = "\r\n";
// The public MDF-e consultation portal of the national environment, when the services INI
// names none.
constexpr const char* kURLConsulta = "https://dfe-portal.svrs.rs.gov.br/MDFe/consulta";

// A text cut at the field's size in characters.
void S(db::TDataSet& t, const char* campo, const std::string& valor) {
  db::TField& f = t.FieldByName(campo);
  f.SetAsString(f.Size() > 0 ? rtl::UTF8Copy(valor, 1, f.Size()) : valor);
}
void N(db::TDataSet& t, const char* campo, int valor) { t.FieldByName(campo).SetAsInteger(valor); }
void R(db::TDataSet& t, const char* campo, double valor) { t.FieldByName(campo).SetAsFloat(valor); }
void H(db::TDataSet& t, const char* campo, rtl::TDateTime valor) {
  if (valor != 0) t.FieldByName(campo).SetAsDateTime(valor);
}
// One row of text fields.
void Linha(db::TMemTable& t, std::initializer_list<std::pair<const char*, std::string>> campos) {
  t.Append();
  for (const auto& [campo, valor] : campos) S(t, campo, valor);
  t.Post();
}
int Numero(const std::string& codigo) {
  int v = 0;
  return rtl::TryStrToInt(codigo, v) ? v : 0;
}

std::string Placa(const std::string& placa) {
  const std::string p = rtl::UpperCase(rtl::Trim(placa));
  return p.size() <= 3 ? p : p.substr(0, 3) + "-" + p.substr(3, 4);
}

std::string DocumentoFormatado(const std::string& documento) {
  const std::string d = rtl::OnlyAlphaNum(documento);
  if (d.size() == 11) return dfe::FormatarCPF(d);
  if (d.size() == 14) return dfe::FormatarCNPJ(d);
  return documento;
}

// Capitals without accents, character by character; other characters above 127 become a
// blank, and anything but blanks, hyphens, digits and letters is dropped.
std::string MaiusculasSemAcento(const std::string& texto) {
  std::string r;
  for (std::size_t i = 0; i < texto.size();) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    unsigned cp = c;
    std::size_t n = 1;
    if (c >= 0xC0 && c < 0xE0 && i + 1 < texto.size()) {
      cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(texto[i + 1]) & 0x3Fu);
      n = 2;
    } else if (c >= 0xE0 && c < 0xF0) {
      n = 3;
      cp = 0x10000;
    } else if (c >= 0xF0) {
      n = 4;
      cp = 0x10000;
    }
    i += n;
    auto entre = [cp](unsigned a, unsigned b) { return cp >= a && cp <= b; };
    if (cp == 'Y' || cp == 'y' || cp == 0xDD || cp == 0xFD || cp == 0xFF) r += 'Y';
    else if (entre(0xC0, 0xC5) || entre(0xE0, 0xE5)) r += 'A';
    else if (cp == 0xC7 || cp == 0xE7) r += 'C';
    else if (entre(0xC8, 0xCB) || entre(0xE8, 0xEB)) r += 'E';
    else if (entre(0xCC, 0xCF) || entre(0xEC, 0xEF)) r += 'I';
    else if (cp == 0xD1 || cp == 0xF1) r += 'N';
    else if (entre(0xD2, 0xD6) || entre(0xF2, 0xF6)) r += 'O';
    else if (entre(0xD9, 0xDC) || entre(0xF9, 0xFC)) r += 'U';
    else if (cp >= 128) r += ' ';
    else if (cp == ' ' || cp == '-' || entre('0', '9') || entre('A', 'Z')) r += static_cast<char>(cp);
    else if (entre('a', 'z')) r += static_cast<char>(cp - 32);
  }
  return r;
}

std::string ProtocoloDamdfe(const TRUViMDFeDAMDFEFR& d, const TMDFe& m) {
  if (m.Ide.tpEmis != dfe::teNormal && d.Protocolo.empty() && m.procMDFe.nProt.empty())
    return "Impressão em contingência. Obrigatória a autorização em 168 horas após esta "
           "impressão (" +
           rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", m.Ide.dhEmi, rtl::TFormatSettings::Brazil()) +
           ")";
  if (!d.Protocolo.empty()) return d.Protocolo;
  if (m.procMDFe.nProt.empty()) return "MDFe sem Autorização de Uso da SEFAZ";
  return m.procMDFe.nProt + "   " +
         (m.procMDFe.dhRecbto == 0 ? std::string()
                                   : rtl::DateTimeToStr(m.procMDFe.dhRecbto, rtl::TFormatSettings::Brazil()));
}

}  // namespace

namespace damdfe {

std::string ChaveDAMDFe(const TMDFe& m) {
  const std::string autorizada = rtl::OnlyNumber(m.procMDFe.chDFe);
  if (autorizada.size() == 44) return autorizada;
  return dfe::ChaveSemPrefixo(m.infMDFe.Id);
}

void CriarDataSets(TRUViMDFeDAMDFEFR::Impl& impl) {
  for (const TTabela& t : kTabelas) {
    auto tabela = std::make_unique<db::TMemTable>();
    for (std::size_t i = 0; i < t.quantidade; ++i)
      tabela->AddFieldDef(t.campos[i].nome, t.campos[i].tipo, t.campos[i].tamanho);
    tabela->CreateDataSet();
    impl.tabelas.emplace_back(t.nome, std::move(tabela));
  }
}

}  // namespace damdfe

void TRUViMDFeDAMDFEFR::LimpaDados() {
  for (auto& [nome, tabela] : impl_->tabelas)
    if (nome != "Eventos") tabela->EmptyDataSet();
}

std::string TRUViMDFeDAMDFEFR::URLConsulta(const TMDFe& m) const {
  if (mdfe_ == nullptr) return kURLConsulta;
  try {
    const std::string url = mdfe_->GetURLConsulta(m.Ide.cUF, m.Ide.tpAmb);
    return url.empty() ? kURLConsulta : url;
  } catch (const dfe::ERUViDFeException&) {
    return kURLConsulta;  // a services INI without the address: the national portal
  }
}

void TRUViMDFeDAMDFEFR::CarregaDados() {
  LimpaDados();
  if (MDFe == nullptr) return;
  const TMDFe& m = *MDFe;
  auto tab = [this](const char* nome) -> db::TMemTable& { return *DataSet(nome); };

  {  // Parametros
    db::TMemTable& t = tab("Parametros");
    t.Append();
    if (!Logo.empty()) {
      S(t, "Imagem", Logo);
      t.FieldByName("LogoCarregado").SetAsBytes(rtl::FileExists(Logo) ? rtl::ReadFileBytes(Logo) : Logo);
    }
    S(t, "Versao", rtl::FormatFloat("0.00", m.infMDFe.versao, rtl::TFormatSettings::Invariant()));
    S(t, "Sistema", Sistema.empty() ? dfe::kSistemaPadrao : Sistema);
    S(t, "Usuario", Usuario);
    t.Post();
  }
  {  // Identificacao
    db::TMemTable& t = tab("Identificacao");
    t.Append();
    const std::string chave = damdfe::ChaveDAMDFe(m);
    S(t, "Id", chave);
    S(t, "Chave", dfe::SepararChaveEmBlocos(chave));
    S(t, "Protocolo", mdfe::ProtocoloDamdfe(*this, m));
    N(t, "tpAmb", Numero(dfe::TipoAmbienteToStr(m.Ide.tpAmb)));
    N(t, "tpEmit", Numero(TpEmitenteMDFeToStr(m.Ide.tpEmit)));
    S(t, "Modelo", m.Ide.modelo);
    std::string serie = std::to_string(m.Ide.serie);
    if (serie.size() < 3) serie.insert(0, 3 - serie.size(), '0');
    S(t, "serie", serie);
    S(t, "nMDF", rtl::FormatFloat("000,000,000", m.Ide.nMDF, rtl::TFormatSettings::Brazil()));
    N(t, "modal", Numero(ModalMDFeToStr(m.Ide.modal)));
    H(t, "dhEmi", m.Ide.dhEmi);
    N(t, "tpEmis", Numero(dfe::TipoEmissaoToStr(m.Ide.tpEmis)));
    S(t, "UFIni", m.Ide.UFIni);
    S(t, "UFFim", m.Ide.UFFim);
    N(t, "qCTe", m.tot.qCTe);
    N(t, "qCT", m.tot.qCT);
    N(t, "qNFe", m.tot.qNFe);
    N(t, "qNF", m.tot.qNF);
    N(t, "qMDFe", m.tot.qMDFe);
    S(t, "qDescPeso", m.tot.cUnid == dfe::uTON ? "PESO TOTAL (Ton)" : "PESO TOTAL (Kg)");
    R(t, "qCarga", m.tot.qCarga);
    R(t, "vCarga", m.tot.vCarga);
    S(t, "URL", URLConsulta(m));
    if (!rtl::Trim(m.infAdic.infCpl).empty())
      S(t, "OBS", rtl::StringReplace(m.infAdic.infCpl, CaractereQuebraDeLinha(), kCRLFDamdfe,
                                     rtl::rfReplaceAll | rtl::rfIgnoreCase));
    H(t, "dhIniViagem", m.Ide.dhIniViagem);
    std::string lacres;
    for (const TlacresCollectionItem& l : m.lacres) lacres += (lacres.empty() ? "" : "; ") + l.nLacre;
    S(t, "Lacres", lacres);
    t.Post();
  }
  for (const TinfMunCarregaCollectionItem& c : m.Ide.infMunCarrega)
    Linha(tab("MunCarrega"), {{"xMunCarrega", c.xMunCarrega}});
  for (const TinfPercursoCollectionItem& p : m.Ide.infPercurso) Linha(tab("Percurso"), {{"UFPer", p.UFPer}});
  {  // Emitente
    db::TMemTable& t = tab("Emitente");
    const TenderEmit& e = m.emit.enderEmit;
    t.Append();
    S(t, "CNPJ", m.emit.CNPJCPF.size() == 11 ? dfe::FormatarCPF(m.emit.CNPJCPF)
                                             : dfe::FormatarCNPJ(m.emit.CNPJCPF));
    S(t, "IE", m.emit.IE);
    S(t, "xNome", m.emit.xNome);
    S(t, "xFant", m.emit.xFant);
    S(t, "xLgr", e.xLgr);
    S(t, "Nro", e.nro);
    S(t, "xCpl", e.xCpl);
    S(t, "xBairro", e.xBairro);
    S(t, "CMun", std::to_string(e.cMun));
    S(t, "xMun", MaiusculasSemAcento(e.xMun));
    S(t, "UF", e.UF);
    S(t, "CEP", dfe::FormatarCEP(e.CEP));
    S(t, "Fone", dfe::FormatarFone(e.fone));
    S(t, "email", e.email);
    S(t, "site", Site);
    t.Post();
  }
  {  // Documentos
    db::TMemTable& t = tab("Documentos");
    const std::string emitente = DocumentoFormatado(m.emit.CNPJCPF);
    for (const TinfMunDescargaCollectionItem& mun : m.infDoc.infMunDescarga) {
      auto documento = [&](const char* tipo, const std::string& chave,
                           const TinfUnidTranspCTeCollection& unidades) {
        t.Append();
        S(t, "Tipo", tipo);
        N(t, "cMunDescarga", mun.cMunDescarga);
        S(t, "xMunDescarga", mun.xMunDescarga);
        S(t, "Chave", chave);
        t.Post();
        bool primeiraUnidade = true;
        for (const TinfUnidTranspCollectionItem& u : unidades) {
          if (primeiraUnidade) t.Edit(); else t.Append();
          primeiraUnidade = false;
          S(t, "idUnidTransp", u.idUnidTransp);
          t.Post();
          bool primeiraCarga = true;
          for (const TinfUnidCargaCollectionItem& c : u.infUnidCarga) {
            if (primeiraCarga) t.Edit(); else t.Append();
            primeiraCarga = false;
            S(t, "idUnidCarga", c.idUnidCarga);
            t.Post();
          }
        }
      };
      for (const auto& d : mun.infCTe) documento("CTe", dfe::SepararChaveEmBlocos(d.chCTe), d.infUnidTransp);
      for (const auto& d : mun.infCT)
        documento("CT", emitente + "        " + std::to_string(d.serie) + "-" + d.nCT, d.infUnidTransp);
      for (const auto& d : mun.infNFe) documento("NFe", dfe::SepararChaveEmBlocos(d.chNFe), d.infUnidTransp);
      for (const auto& d : mun.infNF)
        documento("NF", emitente + "        " + std::to_string(d.serie) + "-" + std::to_string(d.nNF),
                  d.infUnidTransp);
      for (const auto& d : mun.infMDFeTransp)
        documento("MDF-e", dfe::SepararChaveEmBlocos(d.chMDFe), d.infUnidTransp);
    }
  }
  switch (m.Ide.modal) {
    case moRodoviario: {
      db::TMemTable& t = tab("ModalRodo");
      const Trodo& r = m.rodo;
      t.Append();
      S(t, "RNTRC", m.infMDFe.versao < 3 ? r.RNTRC : r.infANTT.RNTRC);
      S(t, "CIOT", r.CIOT);
      std::string placa, renavam, rntrcProp, cnpjProp, cpf, nome;
      const std::string rntrc = t.FieldByName("RNTRC").AsString();
      if (!r.veicTracao.placa.empty()) {
        placa = Placa(r.veicTracao.placa) + " / " + r.veicTracao.UF;
        renavam = r.veicTracao.RENAVAM;
        rntrcProp = !rtl::Trim(r.veicTracao.prop.RNTRC).empty() ? r.veicTracao.prop.RNTRC : rntrc;
        cnpjProp = r.veicTracao.prop.CNPJCPF;
        for (const TcondutorCollectionItem& c : r.veicTracao.condutor) {
          cpf += dfe::FormatarCPF(c.CPF) + kCRLFDamdfe;
          nome += c.xNome + kCRLFDamdfe;
        }
      }
      for (const TveicReboqueCollectionItem& v : r.veicReboque) {
        placa += kCRLFDamdfe + Placa(v.placa) + " / " + v.UF;
        renavam += kCRLFDamdfe + v.RENAVAM;
        rntrcProp += kCRLFDamdfe + (!v.prop.RNTRC.empty() ? v.prop.RNTRC : rntrc);
        cnpjProp += kCRLFDamdfe + v.prop.CNPJCPF;
      }
      std::string forn, pg, compra, valor;
      const TdispCollection& disp = r.valePed.disp.Count() > 0 ? r.valePed.disp : r.infANTT.valePed.disp;
      const bool antt = r.valePed.disp.Count() == 0;
      for (const TdispCollectionItem& d : disp) {
        forn += dfe::FormatarCNPJ(d.CNPJForn) + kCRLFDamdfe;
        pg += dfe::FormatarCNPJ(d.CNPJPg) + kCRLFDamdfe;
        compra += d.nCompra + kCRLFDamdfe;
        if (antt) valor += dfe::FormatarNumero("#,#0.00", d.vValePed) + kCRLFDamdfe;
      }
      std::string ciot, ciotDoc;
      for (const TinfCIOTCollectionItem& c : r.infANTT.infCIOT) {
        ciot += c.CIOT + kCRLFDamdfe;
        ciotDoc += DocumentoFormatado(c.CNPJCPF) + kCRLFDamdfe;
      }
      S(t, "placa", placa);
      S(t, "RENAVAM", renavam);
      S(t, "RNTRCProp", rntrcProp);
      S(t, "CNPJCPFProp", cnpjProp);
      S(t, "CPF", cpf);
      S(t, "xNome", nome);
      S(t, "CNPJForn", forn);
      S(t, "CNPJPg", pg);
      S(t, "nCompra", compra);
      S(t, "vValePed", valor);
      S(t, "infCIOT_CIOT", ciot);
      S(t, "infCIOT_CNPJCPF", ciotDoc);
      S(t, "codAgPorto", r.codAgPorto);
      t.Post();
      break;
    }
    case moAereo: {
      db::TMemTable& t = tab("ModalAereo");
      t.Append();
      S(t, "nac", m.aereo.nac);
      S(t, "matr", m.aereo.matr);
      S(t, "nVoo", m.aereo.nVoo);
      S(t, "cAerEmb", m.aereo.cAerEmb);
      S(t, "cAerDes", m.aereo.cAerDes);
      H(t, "dVoo", m.aereo.dVoo);
      t.Post();
      break;
    }
    case moAquaviario: {
      db::TMemTable& t = tab("ModalAqua");
      t.Append();
      S(t, "CNPJAgeNav", dfe::FormatarCNPJ(m.aquav.CNPJAgeNav));
      S(t, "tpEmb", m.aquav.tpEmb);
      S(t, "cEmbar", m.aquav.cEmbar);
      S(t, "xEmbar", m.aquav.xEmbar);
      S(t, "nViag", m.aquav.nViagem);
      S(t, "cPrtEmb", m.aquav.cPrtEmb);
      S(t, "cPrtDest", m.aquav.cPrtDest);
      t.Post();
      break;
    }
    case moFerroviario: {
      db::TMemTable& t = tab("ModalFerrov");
      t.Append();
      S(t, "xPref", m.ferrov.xPref);
      H(t, "dhTrem", m.ferrov.dhTrem);
      S(t, "xOri", m.ferrov.xOri);
      S(t, "xDest", m.ferrov.xDest);
      N(t, "qVag", m.ferrov.qVag);
      t.Post();
      db::TMemTable& v = tab("ModalFerrovVagoes");
      for (const TvagCollectionItem& g : m.ferrov.vag) {
        v.Append();
        S(v, "serie", g.serie);
        N(v, "nVag", g.nVag);
        N(v, "nSeq", g.nSeq);
        R(v, "TU", g.TU);
        v.Post();
      }
      break;
    }
  }
  for (const auto& c : m.aquav.infTermCarreg)
    Linha(tab("TermCarrega"), {{"cTermCarreg", c.cTermCarreg}, {"xTermCarreg", c.xTermCarreg}});
  for (const auto& c : m.aquav.infTermDescarreg)
    Linha(tab("TermDescarrega"), {{"cTermDescarreg", c.cTermDescarreg}, {"xTermDescarreg", c.xTermDescarreg}});
  for (const auto& c : m.aquav.infEmbComb) Linha(tab("EmbarcaComboio"), {{"cEmbComb", c.cEmbComb}});
  for (const auto& c : m.aquav.infUnidCargaVazia) {
    const char* tipo = c.tpUnidCargaVazia == dfe::ucContainer ? "1 - Container"
                       : c.tpUnidCargaVazia == dfe::ucULD     ? "2 - ULD"
                       : c.tpUnidCargaVazia == dfe::ucPallet  ? "3 - Pallet"
                                                              : "4 - Outros";
    Linha(tab("InfUnidCargaVazia"), {{"idUnidCargaVazia", c.idUnidCargaVazia}, {"tpUnidCargaVazia", tipo}});
  }
  for (const auto& c : m.aquav.infUnidTranspVazia) {
    const char* tipo = c.tpUnidTranspVazia == dfe::utRodoTracao    ? "1 - Caminhão"
                       : c.tpUnidTranspVazia == dfe::utRodoReboque ? "2 - Carreta"
                                                                   : "";
    Linha(tab("InfUnidTranspVazia"), {{"idUnidTranspVazia", c.idUnidTranspVazia}, {"tpUnidTranspVazia", tipo}});
  }
  if (m.infMDFe.versao == 3) {
    for (const TSegCollectionItem& s : m.seg) {
      db::TMemTable& t = tab("Seg");
      t.Append();
      N(t, "infResp_respSeg", Numero(RspSegMDFeToStr(s.respSeg)));
      S(t, "infResp_respSegStr", RspSegMDFeToDescricao(s.respSeg));
      S(t, "infResp_CNPJCPF", DocumentoFormatado(s.CNPJCPF));
      S(t, "infSeg_xSeg", s.xSeg);
      S(t, "infSeg_CNPJ", dfe::FormatarCNPJ(s.CNPJ));
      S(t, "nApol", s.nApol);
      std::string averbacoes;
      for (const TAverCollectionItem& a : s.aver) averbacoes += (averbacoes.empty() ? "" : kCRLFDamdfe) + a.nAver;
      S(t, "nAver", averbacoes);
      t.Post();
    }
    for (const TinfContratanteCollectionItem& c : m.rodo.infANTT.infContratante)
      Linha(tab("Contratantes"),
            {{"CNPJCPF", c.CNPJCPF.size() == 11 ? dfe::FormatarCPF(c.CNPJCPF) : dfe::FormatarCNPJ(c.CNPJCPF)}});
    db::TMemTable& p = tab("Peri");
    auto perigosos = [&](const std::string& chave, const TPeriCTeCollection& lista) {
      for (const TPeriCollectionItem& g : lista) {
        p.Append();
        S(p, "Chave", chave);
        S(p, "nONU", g.nONU);
        S(p, "xNomeAE", g.xNomeAE);
        S(p, "xClaRisco", g.xClaRisco);
        S(p, "grEmb", g.grEmb);
        S(p, "qTotProd", g.qTotProd);
        S(p, "qVolTipo", g.qVolTipo);
        p.Post();
      }
    };
    for (const TinfMunDescargaCollectionItem& mun : m.infDoc.infMunDescarga) {
      for (const auto& d : mun.infCTe) perigosos(d.chCTe, d.peri);
      for (const auto& d : mun.infNFe) perigosos(d.chNFe, d.peri);
    }
  }
  impl_->report.SetVariable("MUNDESCARGA", ExibirMunicipioDescarregamento ? "'S'" : "'N'");
}

void TRUViMDFeDAMDFEFR::CarregaDadosEventos() {
  db::TMemTable& t = *DataSet("Eventos");
  t.EmptyDataSet();
  if (Evento == nullptr) return;
  for (const TInfEventoCollectionItem& item : Evento->Evento()) {
    const TInfEvento& e = item.InfEvento;
    const std::string& k = e.chMDFe;
    auto parte = [&k](std::size_t de, std::size_t n) { return k.size() >= de ? k.substr(de - 1, n) : ""; };
    t.Append();
    S(t, "DescricaoTipoEvento", DescricaoTipoEvento(e.tpEvento));
    S(t, "Modelo", parte(21, 2));
    S(t, "Serie", parte(23, 3));
    S(t, "Numero", parte(26, 9));
    S(t, "MesAno", parte(5, 2) + "/" + parte(3, 2));
    S(t, "Barras", k);
    S(t, "ChaveAcesso", dfe::SepararChaveEmBlocos(k));
    N(t, "cOrgao", e.cOrgao());
    if (e.tpAmb == dfe::taProducao) {
      S(t, "tpAmb", "PRODUÇÃO");
    } else {
      S(t, "tpAmb", "HOMOLOGAÇÃO - SEM VALOR FISCAL");
      impl_->report.SetVariable("HOMOLOGACAO", "'S'");
    }
    H(t, "dhEvento", e.dhEvento);
    S(t, "TipoEvento", e.TipoEvento());
    S(t, "DescEvento", e.DescEvento());
    N(t, "nSeqEvento", e.nSeqEvento);
    S(t, "versaoEvento", e.versaoEvento);
    N(t, "cStat", item.RetInfEvento.cStat);
    S(t, "xMotivo", item.RetInfEvento.xMotivo);
    S(t, "nProt", item.RetInfEvento.nProt);
    H(t, "dhRegEvento", item.RetInfEvento.dhRegEvento);
    t.FieldByName("xJust").SetAsBytes(e.detEvento.xJust);
    S(t, "xNome", e.detEvento.xNome);
    if (!e.detEvento.CPF.empty()) S(t, "CPF", dfe::FormatarCPF(e.detEvento.CPF));
    S(t, "nProtEvento", e.detEvento.nProt);
    H(t, "dtEnc", e.detEvento.dtEnc);
    N(t, "cUf", e.detEvento.cUF);
    N(t, "cMun", e.detEvento.cMun);
    t.Post();
  }
}

}  // namespace mdfe
