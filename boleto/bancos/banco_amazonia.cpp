#include "boleto/bancos/banco_amazonia.h"

#include "boleto/banco_class_internal.h"
#include "boleto/boleto.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr TTabelaOcorrencias kOcorrenciasAmazonia{
    .Cnab240 = kOcorrencias240Convenio,
    .Cnab400 = kOcorrencias400Convenio,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TDadosBanco kDadosAmazonia{
    .Nome = "Banco da Amazônia",
    .Numero = 3,
    .Digito = 5,
    .TamanhoMaximoNossoNum = 16,
    .TamanhoAgencia = 3,
    .TamanhoConta = 7,
    .TamanhoCarteira = 3,
    .CodigosMoraAceitos = "123",
    .Ocorrencias = &kOcorrenciasAmazonia,
};

constexpr const auto& kRegistrosAmazonia = kRegistros240Convenio;
const TRegistroCnab& kRegHeaderArquivo240Amazonia = kRegistrosAmazonia[0];
const TRegistroCnab& kRegHeaderLote240Amazonia = kRegistrosAmazonia[1];
const TRegistroCnab& kRegP240Amazonia = kRegistrosAmazonia[2];
const TRegistroCnab& kRegQ240Amazonia = kRegistrosAmazonia[3];
const TRegistroCnab& kRegR240Amazonia = kRegistrosAmazonia[4];
const TRegistroCnab& kRegTrailerLote240Amazonia = kRegistrosAmazonia[5];
const TRegistroCnab& kRegTrailerArquivo240Amazonia = kRegistrosAmazonia[6];

std::string Movimento240Amazonia(TRUViTipoOcorrencia tipo) {
  switch (tipo) {
    case toRemessaBaixar: return "02";
    case toRemessaConcederAbatimento: return "04";
    case toRemessaCancelarAbatimento: return "05";
    case toRemessaAlterarVencimento: return "06";
    case toRemessaConcederDesconto: return "07";
    case toRemessaCancelarDesconto: return "08";
    case toRemessaProtestar: return "09";
    case toRemessaCancelarInstrucaoProtesto: return "10";
    case toRemessaAlterarNomeEnderecoSacado: return "12";
    case toRemessaDispensarJuros: return "31";
    default: return "01";
  }
}

constexpr TEspecieBanco kEspeciesAmazonia[] = {{"DM", "02"}, {"RC", "17"}, {"NP", "12"},
                                               {"NS", "16"}, {"ND", "19"}, {"DS", "04"}};

std::string SemAcentos(const std::string& s) { return rtl::RemoveAccents(s); }

[[noreturn]] void SemCnab400() { throw rtl::Exception("CNAB 400 não implementado."); }

}  // namespace

TRUViBancoAmazonia::TRUViBancoAmazonia(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosAmazonia) {}

int TRUViBancoAmazonia::CalcularTamMaximoNossoNumero(const std::string& carteira, const std::string&,
                                                     const std::string&) {
  const int tamanho = carteira == "001" ? 20 : 10;
  const std::string& convenio = Cedente().Convenio;
  if (convenio.empty()) throw rtl::Exception("Banco da Amazonia requer que o número do convênio seja informado.");
  return rtl::Trim(convenio).size() <= 4 && tamanho != 20 ? 16 : tamanho;
}

std::string TRUViBancoAmazonia::FormatarNossoNumero(TRUViTitulo& titulo) {
  const int n = CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero());
  return titulo.Carteira() == "001" ? rtl::Copy(rtl::PadRight(titulo.NossoNumero(), n, ' '), 1, n)
                                    : ZerosEsquerda(titulo.NossoNumero(), n);
}

std::string TRUViBancoAmazonia::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  const std::string digitos = rtl::OnlyNumber(titulo.NossoNumero());
  const int n = fpTamanhoMaximoNossoNum;
  // The 11 places the number fills: the right of a zero-filled text, the left of a blank-padded one.
  const std::string janela = titulo.Carteira() == "001"
                                 ? rtl::Copy(rtl::PadRight(digitos, n, ' '), 1, 11)
                                 : rtl::RightStr(ZerosEsquerda(digitos, n), 11);
  static constexpr int kPesos[] = {7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9};
  int soma = 0;
  for (std::size_t i = 0; i < janela.size() && i < std::size(kPesos); ++i)
    if (janela[i] >= '0' && janela[i] <= '9') soma += (janela[i] - '0') * kPesos[i];
  const int resto = soma % 11;
  return resto == 0 ? "0" : resto == 1 ? "X" : std::to_string(11 - resto);
}

std::string TRUViBancoAmazonia::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const std::string numero = rtl::OnlyNumber(titulo.NossoNumero());
  if (titulo.Carteira() == "001")
    return c.Agencia() + c.AgenciaDigito + rtl::RightStr(numero, 7) + DataCnab(titulo.Vencimento(), "ddmmyy") +
           "00000000";
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), fpTamanhoAgencia) +
         ZerosEsquerda(rtl::OnlyNumber(c.AgenciaDigito), 1) + ZerosEsquerda(rtl::OnlyNumber(c.Convenio), 4) +
         ZerosEsquerda(numero, fpTamanhoMaximoNossoNum) + "8";
}

std::string TRUViBancoAmazonia::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  std::string campo = FormatarNossoNumero(titulo);
  if (Cedente().Convenio.size() == 4 && titulo.Carteira() != "001") campo += "." + CalcularDigitoVerificador(titulo);
  return campo;
}

std::string TRUViBancoAmazonia::MontarCampoCodigoCedente(TRUViTitulo&) { return CampoAgenciaConta(Cedente(), " / "); }

std::string TRUViBancoAmazonia::CalcularNomeArquivoRemessa() {
  const TRUViBoleto& boleto = Boleto();
  if (!rtl::Trim(boleto.NomeArqRemessa).empty()) return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
  const std::string base =
      CaminhoArquivo(boleto.DirArqRemessa, "VAN_AMZ" + rtl::FormatDateTime("yyyymmdd", Agora()) +
                                               ZerosEsquerda(Cedente().CodigoCedente, 10) +
                                               (LayoutRemessa() == c400 ? "_CNAB400REM" : "_CNAB240REM"));
  for (int n = 1; n <= 999; ++n) {
    const std::string nome = base + "." + rtl::IntToStrZero(n, 3);
    if (!rtl::FileExists(nome)) return nome;
  }
  // A fourth digit would be a name the bank does not take; another file would overwrite one.
  throw ERUViBoleto("Os arquivos de remessa " + base + ".001 a " + base +
                    ".999 já existem: informe NomeArqRemessa para gerar outro");
}

std::string TRUViBancoAmazonia::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kOcorrenciasAmazonia, LayoutRemessa(), tipo);
}

std::string TRUViBancoAmazonia::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  switch (tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSemRegistro:
    case toRetornoTituloPagoEmCheque: return TextoMotivo(kMotivosLiquidacaoConvenio, codMotivo);
    case toRetornoBaixado:
    case toRetornoBaixaSolicitada:
    case toRetornoDebitoEmConta: return MotivoBaixaConvenio(LayoutRemessa(), codMotivo);
    case toRetornoComandoRecusado: return TextoMotivo(kMotivosComandoRecusadoConvenio, codMotivo);
    case toRetornoDebitoTarifas: return MotivoComCodigo(kMotivosTarifaFebraban, codMotivo);
    case toRetornoRegistroConfirmado: return TextoMotivo(kMotivosEntradaConfirmadaConvenio, codMotivo);
    case toRetornoTipoCobrancaAlterado: return TextoMotivo(kMotivosTipoCobrancaConvenio, codMotivo);
    default: return "";
  }
}

std::span<const TRegistroCnab> TRUViBancoAmazonia::RegistrosCnab() const { return kRegistrosAmazonia; }

std::string TRUViBancoAmazonia::GerarRegistroHeader240(int numeroRemessa) {
  const TRUViCedente& c = Cedente();
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string inscricao = InscricaoCedente240(c, fpNome);
  const std::string documento = Documento(c.CNPJCPF());
  const std::string convenio = rtl::OnlyNumber(c.Convenio);
  const std::string agencia = rtl::OnlyNumber(c.Agencia());
  const std::string nome = SemAcentos(c.NomeCedente);
  const std::string remessa = std::to_string(numeroRemessa);
  return MontarRegistro(kRegHeaderArquivo240Amazonia,
                        {banco, "0000", "0", "", inscricao, documento, convenio, agencia, DigitoOuZero(c.AgenciaDigito),
                         c.Conta(), DigitoOuZero(c.ContaDigito), "", nome, "BANCO DA AMAZONIA", "", "1",
                         DataCnab(Agora(), "ddmmyyyy"), rtl::FormatDateTime("hhnnss", Agora()), remessa, "090", "0", "",
                         Boleto().Homologacao ? "REMESSA-TESTE" : "REMESSA-PRODUCAO", ""}) +
         "\r\n" +
         MontarRegistro(kRegHeaderLote240Amazonia,
                        {banco, "0001", "1", "R", "01", "", "047", "", inscricao, documento, convenio, agencia,
                         DigitoOuZero(c.AgenciaDigito), c.Conta(), DigitoOuZero(c.ContaDigito), "", nome, "", "",
                         remessa, DataCnab(Agora(), "ddmmyyyy"), "0", ""});
}

std::string TRUViBancoAmazonia::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  const std::string movimento = Movimento240Amazonia(titulo.OcorrenciaOriginal.Tipo);
  titulo.EspecieDoc = CodigoEspecie(kEspeciesAmazonia, titulo.EspecieDoc);
  const std::string emissao = EmissaoDistribuicao240(c.ResponEmissao, fpNome);

  // The own number and its digit, without leading zeros, in the 7 places the bank reads.
  const int carteira = rtl::StrToIntDef(titulo.Carteira(), 0);
  std::string numero;
  std::string digito;
  if ((carteira == 11 || carteira == 12 || carteira == 15 || carteira == 17 || carteira == 31 || carteira == 51) &&
      c.ResponEmissao != tbCliEmite && rtl::StrToInt64Def(titulo.NossoNumero(), 0) == 0) {
    numero = std::string(20, '0');
    digito = " ";
  } else {
    numero = FormatarNossoNumero(titulo);
    if (CalcularTamMaximoNossoNumero(titulo.Carteira(), titulo.NossoNumero()) != 20 && c.Convenio.size() != 7)
      digito = CalcularDigitoVerificador(titulo);
  }
  const auto primeiro = numero.find_first_not_of('0');
  numero = primeiro == std::string::npos ? numero.substr(numero.size() - 1) : numero.substr(primeiro);
  const std::string numeroDigito = numero + digito;
  if (rtl::TrimRight(numeroDigito).size() > 7)
    throw ERUViBoleto("O nosso número e dígito \"" + rtl::TrimRight(numeroDigito) + "\" do título " +
                      titulo.NumeroDocumento + " não cabem nos 7 caracteres que o " + fpNome +
                      " lê no campo \"" + std::string(CampoDaColuna(kSegmentoPFebraban240, 38).Nome) +
                      "\" (posições 38-57) do segmento P");
  const std::string campoNossoNumero = ZerosEsquerda(numeroDigito, 7);

  const int i = std::max(IndiceTitulo(titulo), 0);
  const auto seq = [i](int segmento) { return std::to_string(3 * i + segmento); };
  const bool juros = titulo.ValorMoraJuros > 0;
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  const rtl::TDateTime vencimento = titulo.Vencimento();
  std::string codigoProtesto = "3";
  std::string diasProtesto = "00";
  const bool protesto = titulo.DataProtesto > vencimento;
  if (protesto) {
    const int64_t dias = DiasEntre(vencimento, titulo.DataProtesto);
    codigoProtesto = dias > 5 ? "1" : "2";
    diasProtesto = DiasQueCabem(dias, CampoDaColuna(kSegmentoPFebraban240, 222), "DiasDeProtesto");
  }
  const bool baixa = titulo.DataBaixa > 0 && titulo.DataBaixa > vencimento;
  const std::string codigoBaixa = movimento == "31" && baixa ? "3" : protesto && !baixa ? "2" : "1";
  const std::string diasBaixa =
      baixa ? DiasQueCabem(DiasEntre(vencimento, titulo.DataBaixa), CampoDaColuna(kSegmentoPFebraban240, 225),
                           "DataBaixa")
            : "0";

  std::string registros = MontarRegistro(
      kRegP240Amazonia,
      {banco, "0001", "3", seq(1), "P", "", movimento, c.Agencia(), DigitoOuZero(c.AgenciaDigito), c.Conta(),
       DigitoOuZero(c.ContaDigito), "", campoNossoNumero, rtl::Copy(std::to_string(carteira), 1, 1), "1",
       std::to_string(c.TipoDocumento == 0 ? 1 : c.TipoDocumento), emissao, titulo.NumeroDocumento,
       DataCnab(vencimento, "ddmmyyyy"), Centavos(titulo.ValorDocumento()), c.Agencia(), DigitoOuZero(c.AgenciaDigito),
       titulo.EspecieDoc, titulo.Aceite == atSim ? "A" : "N", DataCnab(titulo.DataDocumento, "ddmmyyyy"),
       juros ? "1" : "3", juros ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0",
       juros ? Centavos(titulo.ValorMoraJuros) : "0", !desconto ? "0" : titulo.DataDesconto > 0 ? "1" : "3",
       desconto ? DataCnab(titulo.DataDesconto, "ddmmyyyy") : "0", desconto ? Centavos(titulo.ValorDesconto) : "0",
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), titulo.SeuNumero, codigoProtesto, diasProtesto,
       codigoBaixa, diasBaixa, "09", "0", ""});

  const std::string cep = BrancosEsquerda(rtl::OnlyNumber(s.CEP), 8);
  registros += "\r\n" + MontarRegistro(kRegQ240Amazonia,
                                       {banco, "0001", "3", seq(2), "Q", "", movimento, s.Pessoa == pJuridica ? "2" : "1",
                                        Documento(s.CNPJCPF), BrancosEsquerda(SemAcentos(s.NomeSacado), 40),
                                        BrancosEsquerda(SemAcentos(s.Logradouro + " " + s.Numero + " " + s.Complemento), 40),
                                        BrancosEsquerda(SemAcentos(s.Bairro), 15), rtl::Copy(cep, 1, 5),
                                        rtl::Copy(cep, 6, 3), BrancosEsquerda(SemAcentos(s.Cidade), 15),
                                        BrancosEsquerda(SemAcentos(s.UF), 2), "0", "0", "", "0", "", ""});

  const bool multa = titulo.PercentualMulta > 0;
  registros += "\r\n" + MontarRegistro(kRegR240Amazonia,
                                       {banco, "0001", "3", seq(3), "R", "", movimento, "0", "0", "0", "0", "0", "0",
                                        multa ? "2" : "0", multa ? DataCnab(titulo.DataMoraJuros, "ddmmyyyy") : "0",
                                        multa ? std::to_string(rtl::Round(titulo.PercentualMulta * 100.0L)) : "0", "",
                                        "", "", "", "0", "0", "0", "0", "0", "00", "0", ""});
  return registros;
}

std::string TRUViBancoAmazonia::GerarRegistroTrailler240(rtl::TStringList& remessa) {
  const int titulos = remessa.Count() - 1;
  const std::string banco = rtl::IntToStrZero(fpNumero, 3);
  return MontarRegistro(kRegTrailerLote240Amazonia,
                        {banco, "0001", "5", "", std::to_string(3 * titulos + 2), "0", "0", "0", "0", "0", "0", "0",
                         "0", "", ""}) +
         "\r\n" +
         MontarRegistro(kRegTrailerArquivo240Amazonia,
                        {banco, "9999", "9", "", "1", std::to_string(3 * titulos + 4),
                         fpTamanhoMaximoNossoNum == 20 ? "3" : Brancos(6), ""});
}

void TRUViBancoAmazonia::GerarRegistroHeader400(int, rtl::TStringList&) { SemCnab400(); }
void TRUViBancoAmazonia::GerarRegistroTransacao400(TRUViTitulo&, rtl::TStringList&) { SemCnab400(); }
void TRUViBancoAmazonia::GerarRegistroTrailler400(rtl::TStringList&) { SemCnab400(); }

void TRUViBancoAmazonia::LerRetorno240(const TLinhasRetorno& retorno) {
  LerHeader240Convenio(*this, retorno, 52);
  const bool convenio6 = Cedente().Convenio.size() == 6;
  LerDetalhes240(*this, retorno,
                 {.InicioNossoNumero = convenio6 ? 44 : 38, .FimNossoNumero = convenio6 ? 63 : 57,
                  .OutrosSegmentosComoU = false, .DocumentoDoNossoNumero = false});
}

void TRUViBancoAmazonia::LerRetorno400(const TLinhasRetorno& retorno) {
  LerRetorno400Convenio(*this, retorno, LeituraConvenio400(Cedente().Convenio));
}

}  // namespace boleto
