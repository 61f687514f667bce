{
 "TxcArea_Custom": -1,
 "Tx_Mode": 0,
 "RxcModeIndex": 2,
 "SerialPort": 2,
 "SerialPortPath": "\/dev\/ttyUSB0",
 "Nic_Ord": 0,
 "Rxc_HighRefresh": 0,
 "Comm_Mode": 0,
 "QIVPort": 3,
 "QIVPortPath": "\/dev\/ttyUSB1",
 "Nic_ConnectMode": 1,
 "Nic_AdapterID": "eth1",
 "Nic_IPAddress": "10.0.0.5",
 "Nic_Subnet": "255.255.255.0",
 "Nic_Gateway": "192.168.0.1",
 "Nic_MACAddr": "00:11:22:33:44:55",
 "Nic_Port": 5008,
 "WIFI_ConnectMode": 0,
 "WIFI_ConfigMode": 3,
 "WIFI_AdapterID": "wlan0",
 "WIFI_AP_SSID": "Hall \"A\"\/1",
 "WIFI_AP_Secret": 0,
 "WIFI_AP_Password": "",
 "WIFI_AP_Channel": 1,
 "WIFI_AP_IP": "192.168.100.1",
 "WIFI_AP_Port": 5008,
 "WIFI_STA_SSID": "Caf\u00e9",
 "WIFI_STA_Password": "",
 "WIFI_STA_StaIP": -1,
 "WIFI_STA_IP": "192.168.0.100",
 "WIFI_STA_Subnet": "255.255.255.0",
 "WIFI_STA_Gateway": "192.168.0.1",
 "WIFI_STA_Port": 5008,
 "BrightSetMode": -4,
 "AdjustBrightMode": 1,
 "BrightLevel": 128,
 "BrightLevels": "1,2,3",
 "Txcs": [
  {
   "Addr": 61440,
   "Control_Type": 2560,
   "Resolution_Custom": 0,
   "Resolution_X": 0,
   "Resolution_Y": 0,
   "Resolution_W": 1280,
   "Resolution_H": 720,
   "Port1_X": 0,
   "Port1_Y": 0,
   "Port1_W": 1920,
   "Port1_H": 320,
   "Port2_X": 17,
   "Port2_Y": 0,
   "Port2_W": 1920,
   "Port2_H": 320,
   "Port3_X": 0,
   "Port3_Y": 0,
   "Port3_W": 1920,
   "Port3_H": 320,
   "Port4_X": 0,
   "Port4_Y": 0,
   "Port4_W": 1920,
   "Port4_H": 99,
   "Version_Sub": 2,
   "DVI_Frame": 50,
   "Enable_3D": -1,
   "Signal_3D": 3,
   "DelayTime_3D": 1000
  },{
   "Addr": 61441,
   "Control_Type": 2560,
   "Resolution_Custom": -1,
   "Resolution_X": 0,
   "Resolution_Y": 0,
   "Resolution_W": 1280,
   "Resolution_H": 720,
   "Port1_X": 0,
   "Port1_Y": 0,
   "Port1_W": 1920,
   "Port1_H": 320,
   "Port2_X": 17,
   "Port2_Y": 0,
   "Port2_W": 1920,
   "Port2_H": 320,
   "Port3_X": 0,
   "Port3_Y": 0,
   "Port3_W": 1920,
   "Port3_H": 320,
   "Port4_X": 0,
   "Port4_Y": 0,
   "Port4_W": 1920,
   "Port4_H": 99,
   "Version_Sub": 2,
   "DVI_Frame": 50,
   "Enable_3D": -1,
   "Signal_3D": 3,
   "DelayTime_3D": 1000
  }],
 "Screens": [
  {
   "Guid": "0123456789ABCDEF0123456789ABCDE0",
   "X": 0,
   "Y": 0,
   "ModuleType": 0,
   "Scan_Mode": 1,
   "Scan": 8,
   "Conf_Num": 1,
   "RouteSeq": 3,
   "Chip_ID": 5,
   "Chip_ID_Sub": 0,
   "Chip_ID_Ord": 0,
   "DA": 1,
   "OE": 0,
   "Red_MUX": 0,
   "Green_MUX": 1,
   "Blue_MUX": 2,
   "DPARA": [
    {
     "Display_Mode_HR": 2,
     "Gray_Scale_HR": 12,
     "H_Forward_HR": 6,
     "H_En_HR": 6,
     "H_Back_HR": 6,
     "Freq_L_HR": 3,
     "Freq_H_HR": 3,
     "Freq_HR": 6,
     "Clk_Phase_HR": 0,
     "OE_Forward_HR": 9,
     "OE_Min_HR": 7,
     "OE_Back_HR": 0,
     "Pwm_HR": [],
     "User_Freq_Factor_HR": 2,
     "Scan_Rate_HR": 4,
     "Custom_GrayTable_HR": "[1-1]",
     "BrightMode_HR": 1,
     "NoSignal_HR": 0,
     "Display_Mode": 1,
     "Gray_Scale": 12,
     "H_Forward": 8,
     "H_En": 23,
     "H_Back": 9,
     "Freq_L": 3,
     "Freq_H": 3,
     "Freq": 6,
     "Clk_Phase": 0,
     "OE_Forward": 9,
     "OE_Min": 1126,
     "OE_Back": 0,
     "OEMin_Auto": 0,
     "OEMin_Mode": 0,
     "NoSignal": 0,
     "DataGroup": 0,
     "Gamma_Type": 0,
     "Gamma_Ad_Type": 0,
     "Gamma_Mode": 0,
     "Gamma_Quality": 0,
     "GAMMA_R": 28,
     "GAMMA_G": 28,
     "GAMMA_B": 28,
     "WhiteBlance_R": 100,
     "WhiteBlance_G": 100,
     "WhiteBlance_B": 100,
     "GammaValue": "",
     "Blanking": 30,
     "WrapTime": 7,
     "EnableAfterglow": -1,
     "AfterglowPolarity": 1,
     "AfterglowStart": 0,
     "AfterglowEnd": 20
    }],
   "Connect": 1,
   "ConnectStanded_Ad": 0,
   "Sort": 4,
   "ColCount": 2,
   "RowCount": 1,
   "CopyScreenEnable": 0,
   "CopyScreenCount": 0,
   "Rxcs": [
    {
     "Empty": 0,
     "Seted": -1,
     "TxcOrd": 0,
     "TxcPortOrd": 0,
     "X": 0,
     "Y": 0,
     "Width": 128,
     "Height": 64,
     "SetOrd": 0,
     "RealOrd": 0,
     "ChEx_Controller": 0,
     "OutputCount": 16,
     "DataGroupCount": 2,
     "Rxc_ChMuxGUI": 0,
     "GroupReverseOrd": 0,
     "DoorNum": 0,
     "Rxc_Doors": [
      {
       "SOutput_Ord": 0,
       "EOutput_Ord": 11,
       "DoorWidth": 256
      }],
     "Rxc_ChMux": [
      {
       "Normal": -1,
       "Odd_Even": 0,
       "ReverseOrd": 0,
       "Ch0_Mux": 0,
       "Ch1_Mux": 1,
       "Ch2_Mux": 2,
       "Ch3_Mux": 9,
       "Ch4_Mux": 4,
       "Ch5_Mux": 5,
       "Ch6_Mux": 6,
       "Ch7_Mux": 7,
       "Ch8_Mux": 8,
       "Ch9_Mux": 9,
       "Ch10_Mux": 10,
       "Ch11_Mux": 11,
       "Ch12_Mux": 12,
       "Ch13_Mux": 13,
       "Ch14_Mux": 14,
       "Ch15_Mux": 15,
       "Ch16_Mux": 16,
       "Ch17_Mux": 17,
       "Ch18_Mux": 18,
       "Ch19_Mux": 19,
       "Ch20_Mux": 20,
       "Ch21_Mux": 21,
       "Ch22_Mux": 22,
       "Ch23_Mux": 23,
       "Ch24_Mux": 24,
       "Ch25_Mux": 25,
       "Ch26_Mux": 26,
       "Ch27_Mux": 27,
       "Ch28_Mux": 28,
       "Ch29_Mux": 29,
       "Ch30_Mux": 30,
       "Ch31_Mux": 31
      }],
     "Data_Offset_Ch": 0,
     "Data_Offset_None": -1,
     "DataOffsetTable": []
    },{
     "Empty": 0,
     "Seted": -1,
     "TxcOrd": 0,
     "TxcPortOrd": 1,
     "X": 128,
     "Y": 0,
     "Width": 128,
     "Height": 64,
     "SetOrd": 0,
     "RealOrd": 0,
     "ChEx_Controller": 0,
     "OutputCount": 16,
     "DataGroupCount": 2,
     "Rxc_ChMuxGUI": 0,
     "GroupReverseOrd": 0,
     "DoorNum": 0,
     "Rxc_Doors": [
      {
       "SOutput_Ord": 0,
       "EOutput_Ord": 11,
       "DoorWidth": 256
      }],
     "Rxc_ChMux": [
      {
       "Normal": -1,
       "Odd_Even": 0,
       "ReverseOrd": 0,
       "Ch0_Mux": 0,
       "Ch1_Mux": 1,
       "Ch2_Mux": 2,
       "Ch3_Mux": 9,
       "Ch4_Mux": 4,
       "Ch5_Mux": 5,
       "Ch6_Mux": 6,
       "Ch7_Mux": 7,
       "Ch8_Mux": 8,
       "Ch9_Mux": 9,
       "Ch10_Mux": 10,
       "Ch11_Mux": 11,
       "Ch12_Mux": 12,
       "Ch13_Mux": 13,
       "Ch14_Mux": 14,
       "Ch15_Mux": 15,
       "Ch16_Mux": 16,
       "Ch17_Mux": 17,
       "Ch18_Mux": 18,
       "Ch19_Mux": 19,
       "Ch20_Mux": 20,
       "Ch21_Mux": 21,
       "Ch22_Mux": 22,
       "Ch23_Mux": 23,
       "Ch24_Mux": 24,
       "Ch25_Mux": 25,
       "Ch26_Mux": 26,
       "Ch27_Mux": 27,
       "Ch28_Mux": 28,
       "Ch29_Mux": 29,
       "Ch30_Mux": 30,
       "Ch31_Mux": 31
      }],
     "Data_Offset_Ch": 0,
     "Data_Offset_None": 0,
     "DataOffsetTable": [
      {
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 77
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      },{
       "DataOffset": 0
      }]
    }],
   "TxcInfos": [
    {
     "X": 0,
     "Y": 0,
     "Bottom": 64,
     "Right": 256,
     "TxcPortInfos": [
      {
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 5,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      }]
    },{
     "X": 0,
     "Y": 0,
     "Bottom": 64,
     "Right": 256,
     "TxcPortInfos": [
      {
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 5,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      }]
    }]
  },{
   "Guid": "0123456789ABCDEF0123456789ABCDE1",
   "X": 100,
   "Y": 0,
   "ModuleType": 0,
   "Scan_Mode": 1,
   "Scan": 8,
   "Conf_Num": 1,
   "RouteSeq": 3,
   "Chip_ID": 5,
   "Chip_ID_Sub": 0,
   "Chip_ID_Ord": 0,
   "DA": 1,
   "OE": 0,
   "Red_MUX": 0,
   "Green_MUX": 1,
   "Blue_MUX": 2,
   "DPARA": [
    {
     "Display_Mode_HR": 2,
     "Gray_Scale_HR": 12,
     "H_Forward_HR": 6,
     "H_En_HR": 6,
     "H_Back_HR": 6,
     "Freq_L_HR": 3,
     "Freq_H_HR": 3,
     "Freq_HR": 6,
     "Clk_Phase_HR": 0,
     "OE_Forward_HR": 9,
     "OE_Min_HR": 7,
     "OE_Back_HR": 0,
     "Pwm_HR": [],
     "User_Freq_Factor_HR": 2,
     "Scan_Rate_HR": 4,
     "Custom_GrayTable_HR": "[1-1]",
     "BrightMode_HR": 1,
     "NoSignal_HR": 0,
     "Display_Mode": 1,
     "Gray_Scale": 12,
     "H_Forward": 8,
     "H_En": 23,
     "H_Back": 9,
     "Freq_L": 3,
     "Freq_H": 3,
     "Freq": 6,
     "Clk_Phase": 0,
     "OE_Forward": 9,
     "OE_Min": 1126,
     "OE_Back": 0,
     "OEMin_Auto": 0,
     "OEMin_Mode": 0,
     "NoSignal": 0,
     "DataGroup": 0,
     "Gamma_Type": 1,
     "Gamma_Ad_Type": 0,
     "Gamma_Mode": 0,
     "Gamma_Quality": 0,
     "GAMMA_R": 28,
     "GAMMA_G": 28,
     "GAMMA_B": 28,
     "WhiteBlance_R": 100,
     "WhiteBlance_G": 100,
     "WhiteBlance_B": 100,
     "GammaValue": "0,3,6,9,12,15,18,21,24,27,30,33,36,39,42,45,48,51,54,57,60,63,66,69,72,75,78,81,84,87,90,93,96,99,102,105,108,111,114,117,120,123,126,129,132,135,138,141,144,147,150,153,156,159,162,165,168,171,174,177,180,183,186,189,192,195,198,201,204,207,210,213,216,219,222,225,228,231,234,237,240,243,246,249,252,255,258,261,264,267,270,273,276,279,282,285,288,291,294,297,300,303,306,309,312,315,318,321,324,327,330,333,336,339,342,345,348,351,354,357,360,363,366,369,372,375,378,381,384,387,390,393,396,399,402,405,408,411,414,417,420,423,426,429,432,435,438,441,444,447,450,453,456,459,462,465,468,471,474,477,480,483,486,489,492,495,498,501,504,507,510,513,516,519,522,525,528,531,534,537,540,543,546,549,552,555,558,561,564,567,570,573,576,579,582,585,588,591,594,597,600,603,606,609,612,615,618,621,624,627,630,633,636,639,642,645,648,651,654,657,660,663,666,669,672,675,678,681,684,687,690,693,696,699,702,705,708,711,714,717,720,723,726,729,732,735,738,741,744,747,750,753,756,759,762,765",
     "Blanking": 30,
     "WrapTime": 7,
     "EnableAfterglow": -1,
     "AfterglowPolarity": 1,
     "AfterglowStart": 0,
     "AfterglowEnd": 20
    }],
   "Connect": 1,
   "ConnectStanded_Ad": 0,
   "Sort": 4,
   "ColCount": 2,
   "RowCount": 1,
   "CopyScreenEnable": 0,
   "CopyScreenCount": 0,
   "Rxcs": [
    {
     "Empty": 0,
     "Seted": -1,
     "TxcOrd": 0,
     "TxcPortOrd": 0,
     "X": 0,
     "Y": 0,
     "Width": 128,
     "Height": 64,
     "SetOrd": 0,
     "RealOrd": 0,
     "ChEx_Controller": 0,
     "OutputCount": 16,
     "DataGroupCount": 2,
     "Rxc_ChMuxGUI": 0,
     "GroupReverseOrd": 0,
     "DoorNum": 0,
     "Rxc_Doors": [
      {
       "SOutput_Ord": 0,
       "EOutput_Ord": 11,
       "DoorWidth": 256
      }],
     "Rxc_ChMux": [
      {
       "Normal": -1,
       "Odd_Even": 0,
       "ReverseOrd": 0,
       "Ch0_Mux": 0,
       "Ch1_Mux": 1,
       "Ch2_Mux": 2,
       "Ch3_Mux": 9,
       "Ch4_Mux": 4,
       "Ch5_Mux": 5,
       "Ch6_Mux": 6,
       "Ch7_Mux": 7,
       "Ch8_Mux": 8,
       "Ch9_Mux": 9,
       "Ch10_Mux": 10,
       "Ch11_Mux": 11,
       "Ch12_Mux": 12,
       "Ch13_Mux": 13,
       "Ch14_Mux": 14,
       "Ch15_Mux": 15,
       "Ch16_Mux": 16,
       "Ch17_Mux": 17,
       "Ch18_Mux": 18,
       "Ch19_Mux": 19,
       "Ch20_Mux": 20,
       "Ch21_Mux": 21,
       "Ch22_Mux": 22,
       "Ch23_Mux": 23,
       "Ch24_Mux": 24,
       "Ch25_Mux": 25,
       "Ch26_Mux": 26,
       "Ch27_Mux": 27,
       "Ch28_Mux": 28,
       "Ch29_Mux": 29,
       "Ch30_Mux": 30,
       "Ch31_Mux": 31
      }],
     "Data_Offset_Ch": 0,
     "Data_Offset_None": -1,
     "DataOffsetTable": []
    },{
     "Empty": 0,
     "Seted": -1,
     "TxcOrd": 0,
     "TxcPortOrd": 1,
     "X": 128,
     "Y": 0,
     "Width": 128,
     "Height": 64,
     "SetOrd": 0,
     "RealOrd": 0,
     "ChEx_Controller": 0,
     "OutputCount": 16,
     "DataGroupCount": 2,
     "Rxc_ChMuxGUI": 0,
     "GroupReverseOrd": 0,
     "DoorNum": 0,
     "Rxc_Doors": [
      {
       "SOutput_Ord": 0,
       "EOutput_Ord": 11,
       "DoorWidth": 256
      }],
     "Rxc_ChMux": [
      {
       "Normal": -1,
       "Odd_Even": 0,
       "ReverseOrd": 0,
       "Ch0_Mux": 0,
       "Ch1_Mux": 1,
       "Ch2_Mux": 2,
       "Ch3_Mux": 9,
       "Ch4_Mux": 4,
       "Ch5_Mux": 5,
       "Ch6_Mux": 6,
       "Ch7_Mux": 7,
       "Ch8_Mux": 8,
       "Ch9_Mux": 9,
       "Ch10_Mux": 10,
       "Ch11_Mux": 11,
       "Ch12_Mux": 12,
       "Ch13_Mux": 13,
       "Ch14_Mux": 14,
       "Ch15_Mux": 15,
       "Ch16_Mux": 16,
       "Ch17_Mux": 17,
       "Ch18_Mux": 18,
       "Ch19_Mux": 19,
       "Ch20_Mux": 20,
       "Ch21_Mux": 21,
       "Ch22_Mux": 22,
       "Ch23_Mux": 23,
       "Ch24_Mux": 24,
       "Ch25_Mux": 25,
       "Ch26_Mux": 26,
       "Ch27_Mux": 27,
       "Ch28_Mux": 28,
       "Ch29_Mux": 29,
       "Ch30_Mux": 30,
       "Ch31_Mux": 31
      }],
     "Data_Offset_Ch": 0,
     "Data_Offset_None": -1,
     "DataOffsetTable": []
    }],
   "TxcInfos": [
    {
     "X": 0,
     "Y": 0,
     "Bottom": 64,
     "Right": 256,
     "TxcPortInfos": [
      {
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 5,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      }]
    },{
     "X": 0,
     "Y": 0,
     "Bottom": 64,
     "Right": 256,
     "TxcPortInfos": [
      {
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 5,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      }]
    }]
  },{
   "Guid": "0123456789ABCDEF0123456789ABCDE2",
   "X": 200,
   "Y": 0,
   "ModuleType": 0,
   "Scan_Mode": 1,
   "Scan": 8,
   "Conf_Num": 1,
   "RouteSeq": 3,
   "Chip_ID": 5,
   "Chip_ID_Sub": 0,
   "Chip_ID_Ord": 0,
   "DA": 1,
   "OE": 0,
   "Red_MUX": 0,
   "Green_MUX": 1,
   "Blue_MUX": 2,
   "DPARA": [
    {
     "Display_Mode_HR": 2,
     "Gray_Scale_HR": 12,
     "H_Forward_HR": 6,
     "H_En_HR": 6,
     "H_Back_HR": 6,
     "Freq_L_HR": 3,
     "Freq_H_HR": 3,
     "Freq_HR": 6,
     "Clk_Phase_HR": 0,
     "OE_Forward_HR": 9,
     "OE_Min_HR": 7,
     "OE_Back_HR": 0,
     "Pwm_HR": [],
     "User_Freq_Factor_HR": 2,
     "Scan_Rate_HR": 4,
     "Custom_GrayTable_HR": "[1-1]",
     "BrightMode_HR": 1,
     "NoSignal_HR": 0,
     "Display_Mode": 1,
     "Gray_Scale": 12,
     "H_Forward": 8,
     "H_En": 23,
     "H_Back": 9,
     "Freq_L": 3,
     "Freq_H": 3,
     "Freq": 6,
     "Clk_Phase": 0,
     "OE_Forward": 9,
     "OE_Min": 1126,
     "OE_Back": 0,
     "OEMin_Auto": 0,
     "OEMin_Mode": 0,
     "NoSignal": 0,
     "DataGroup": 0,
     "Gamma_Type": 0,
     "Gamma_Ad_Type": 0,
     "Gamma_Mode": 0,
     "Gamma_Quality": 0,
     "GAMMA_R": 28,
     "GAMMA_G": 28,
     "GAMMA_B": 28,
     "WhiteBlance_R": 100,
     "WhiteBlance_G": 100,
     "WhiteBlance_B": 100,
     "GammaValue": "",
     "Blanking": 30,
     "WrapTime": 7,
     "EnableAfterglow": -1,
     "AfterglowPolarity": 1,
     "AfterglowStart": 0,
     "AfterglowEnd": 20
    }],
   "Connect": 1,
   "ConnectStanded_Ad": 0,
   "Sort": 4,
   "ColCount": 2,
   "RowCount": 1,
   "CopyScreenEnable": -1,
   "CopyScreenCount": 1,
   "Rxcs": [
    {
     "Empty": 0,
     "Seted": -1,
     "TxcOrd": 0,
     "TxcPortOrd": 0,
     "X": 0,
     "Y": 0,
     "Width": 128,
     "Height": 64,
     "SetOrd": 0,
     "RealOrd": 0,
     "ChEx_Controller": 0,
     "OutputCount": 16,
     "DataGroupCount": 2,
     "Rxc_ChMuxGUI": 0,
     "GroupReverseOrd": 0,
     "DoorNum": 0,
     "Rxc_Doors": [
      {
       "SOutput_Ord": 0,
       "EOutput_Ord": 11,
       "DoorWidth": 256
      }],
     "Rxc_ChMux": [
      {
       "Normal": -1,
       "Odd_Even": 0,
       "ReverseOrd": 0,
       "Ch0_Mux": 0,
       "Ch1_Mux": 1,
       "Ch2_Mux": 2,
       "Ch3_Mux": 9,
       "Ch4_Mux": 4,
       "Ch5_Mux": 5,
       "Ch6_Mux": 6,
       "Ch7_Mux": 7,
       "Ch8_Mux": 8,
       "Ch9_Mux": 9,
       "Ch10_Mux": 10,
       "Ch11_Mux": 11,
       "Ch12_Mux": 12,
       "Ch13_Mux": 13,
       "Ch14_Mux": 14,
       "Ch15_Mux": 15,
       "Ch16_Mux": 16,
       "Ch17_Mux": 17,
       "Ch18_Mux": 18,
       "Ch19_Mux": 19,
       "Ch20_Mux": 20,
       "Ch21_Mux": 21,
       "Ch22_Mux": 22,
       "Ch23_Mux": 23,
       "Ch24_Mux": 24,
       "Ch25_Mux": 25,
       "Ch26_Mux": 26,
       "Ch27_Mux": 27,
       "Ch28_Mux": 28,
       "Ch29_Mux": 29,
       "Ch30_Mux": 30,
       "Ch31_Mux": 31
      }],
     "Data_Offset_Ch": 0,
     "Data_Offset_None": -1,
     "DataOffsetTable": []
    },{
     "Empty": 0,
     "Seted": -1,
     "TxcOrd": 0,
     "TxcPortOrd": 1,
     "X": 128,
     "Y": 0,
     "Width": 128,
     "Height": 64,
     "SetOrd": 0,
     "RealOrd": 0,
     "ChEx_Controller": 0,
     "OutputCount": 16,
     "DataGroupCount": 2,
     "Rxc_ChMuxGUI": 0,
     "GroupReverseOrd": 0,
     "DoorNum": 0,
     "Rxc_Doors": [
      {
       "SOutput_Ord": 0,
       "EOutput_Ord": 11,
       "DoorWidth": 256
      }],
     "Rxc_ChMux": [
      {
       "Normal": -1,
       "Odd_Even": 0,
       "ReverseOrd": 0,
       "Ch0_Mux": 0,
       "Ch1_Mux": 1,
       "Ch2_Mux": 2,
       "Ch3_Mux": 9,
       "Ch4_Mux": 4,
       "Ch5_Mux": 5,
       "Ch6_Mux": 6,
       "Ch7_Mux": 7,
       "Ch8_Mux": 8,
       "Ch9_Mux": 9,
       "Ch10_Mux": 10,
       "Ch11_Mux": 11,
       "Ch12_Mux": 12,
       "Ch13_Mux": 13,
       "Ch14_Mux": 14,
       "Ch15_Mux": 15,
       "Ch16_Mux": 16,
       "Ch17_Mux": 17,
       "Ch18_Mux": 18,
       "Ch19_Mux": 19,
       "Ch20_Mux": 20,
       "Ch21_Mux": 21,
       "Ch22_Mux": 22,
       "Ch23_Mux": 23,
       "Ch24_Mux": 24,
       "Ch25_Mux": 25,
       "Ch26_Mux": 26,
       "Ch27_Mux": 27,
       "Ch28_Mux": 28,
       "Ch29_Mux": 29,
       "Ch30_Mux": 30,
       "Ch31_Mux": 31
      }],
     "Data_Offset_Ch": 0,
     "Data_Offset_None": -1,
     "DataOffsetTable": []
    }],
   "TxcInfos": [
    {
     "X": 0,
     "Y": 0,
     "Bottom": 64,
     "Right": 256,
     "TxcPortInfos": [
      {
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 5,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      }]
    },{
     "X": 0,
     "Y": 0,
     "Bottom": 64,
     "Right": 256,
     "TxcPortInfos": [
      {
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 5,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      },{
       "X": 0,
       "Y": 0,
       "Bottom": 0,
       "Right": 0
      }]
    }]
  }],
 "TimerSwitchs": [
  {
   "ON_Hour": 7,
   "ON_Minute": 0,
   "OFF_Hour": 20,
   "OFF_Minute": 30
  }],
 "TimerBrights": [
  {
   "Hour": 22,
   "Minute": 0,
   "BrightLevel": 40
  }],
 "Qiv": [
  {
   "QIV_Type": 2049,
   "Address_No": 2,
   "LED_W": 3840,
   "LED_H": 2160,
   "LED_Freq": 60,
   "DeviceMode": 1,
   "ResoOut_Mode": -1,
   "ResoOut_Ord": 1,
   "ResoOut_L": 1024,
   "ResoOut_V": 768,
   "ResoOut_Freq": 60,
   "ResoIn_DVI_Ord": 1,
   "ResoIn_HDMI_Ord": 1,
   "Brightness": 50,
   "Sharpness": 5,
   "Contrast": 50,
   "Saturation": 50,
   "Dynamiccontrast": 1,
   "ColorTemp": 1,
   "ColorTemp_CR": 128,
   "ColorTemp_CG": 128,
   "ColorTemp_CB": 128,
   "Out_Switch": 0,
   "Audio_Status": -1,
   "Audio_Volume": 15,
   "Audio_Volume_H": 10,
   "Audio_Volume_L": 10,
   "Usermode": 8,
   "Win1_Type": 256,
   "Win1_Source": 0,
   "Win1_W": 3840,
   "Win1_H": 2160,
   "Win1_X": 0,
   "Win1_Y": 0,
   "Win2_Type": 256,
   "Win2_Source": 1,
   "Win2_W": 3840,
   "Win2_H": 2160,
   "Win2_X": 100,
   "Win2_Y": 100,
   "Win3_Type": 256,
   "Win3_Source": 2,
   "Win3_W": 3840,
   "Win3_H": 2160,
   "Win3_X": 200,
   "Win3_Y": 200,
   "Win4_Type": 256,
   "Win4_Source": 3,
   "Win4_W": 3840,
   "Win4_H": 2160,
   "Win4_X": 300,
   "Win4_Y": 300,
   "Cut_Switch": 0,
   "Select_Window": 0,
   "Cut_X": 0,
   "Cut_Y": 0,
   "Cut_W": 640,
   "Cut_H": 480,
   "Graphic_Switch": 0,
   "Graphic_BackColor": 0,
   "Win1_HotSpare": 0,
   "Win2_HotSpare": 0,
   "Win3_HotSpare": 0,
   "Win4_HotSpare": 0,
   "Static_Frame": 0,
   "FastCut_Switch": 0,
   "FastCut_Source": 6,
   "VGA_X": -12,
   "VGA_Y": -1,
   "Language": 0,
   "Win1_Source_W": 0,
   "Win1_Source_H": 0,
   "Win1_Source_Freq": 0,
   "Win2_Source_W": 0,
   "Win2_Source_H": 0,
   "Win2_Source_Freq": 0,
   "Win3_Source_W": 0,
   "Win3_Source_H": 0,
   "Win3_Source_Freq": 0,
   "Win4_Source_W": 0,
   "Win4_Source_H": 0,
   "Win4_Source_Freq": 0,
   "DP1_EDID_W": 1920,
   "DP1_EDID_H": 1080,
   "DP1_EDID_Freq": 60,
   "DP2_EDID_W": 1920,
   "DP2_EDID_H": 1080,
   "DP2_EDID_Freq": 60,
   "DVI1_EDID_W": 1920,
   "DVI1_EDID_H": 1080,
   "DVI1_EDID_Freq": 60,
   "DVI2_EDID_W": 1920,
   "DVI2_EDID_H": 1080,
   "DVI2_EDID_Freq": 60,
   "HDMI1_EDID_W": 1920,
   "HDMI1_EDID_H": 1080,
   "HDMI1_EDID_Freq": 60,
   "HDMI2_EDID_W": 1920,
   "HDMI2_EDID_H": 1080,
   "HDMI2_EDID_Freq": 60,
   "DP1_Cut_W": 640,
   "DP1_Cut_H": 480,
   "DP1_Cut_X": 0,
   "DP1_Cut_Y": 0,
   "DP2_Cut_W": 640,
   "DP2_Cut_H": 480,
   "DP2_Cut_X": 0,
   "DP2_Cut_Y": 0,
   "HDMI1_Cut_W": 640,
   "HDMI1_Cut_H": 480,
   "HDMI1_Cut_X": 0,
   "HDMI1_Cut_Y": 0,
   "HDMI2_Cut_W": 640,
   "HDMI2_Cut_H": 480,
   "HDMI2_Cut_X": 0,
   "HDMI2_Cut_Y": 0,
   "DVI1_Cut_W": 640,
   "DVI1_Cut_H": 480,
   "DVI1_Cut_X": 0,
   "DVI1_Cut_Y": 0,
   "DVI2_Cut_W": 320,
   "DVI2_Cut_H": 480,
   "DVI2_Cut_X": 0,
   "DVI2_Cut_Y": 0,
   "VGA_Cut_W": 640,
   "VGA_Cut_H": 480,
   "VGA_Cut_X": 0,
   "VGA_Cut_Y": 0,
   "Splic_Status": 0,
   "Out1_W": 2048,
   "Out1_H": 1080,
   "Out1_X": 0,
   "Out1_Y": 0,
   "Out2_W": 2048,
   "Out2_H": 1080,
   "Out2_X": 0,
   "Out2_Y": 0,
   "Out3_W": 2048,
   "Out3_H": 1080,
   "Out3_X": 0,
   "Out3_Y": 0,
   "Out4_W": 2048,
   "Out4_H": 1080,
   "Out4_X": 0,
   "Out4_Y": 0,
   "Switch_Effect": 0,
   "PreMonitor_Reso": 0,
   "MCURAM_ReadWirte": 6,
   "LOGO_Type": 2
  }],
 "QIV_TaskLists": [
  {
   "QIV_Type": 2049,
   "Address_No": 2,
   "QIV_TaskList": [
    {
     "Task_Number": 0,
     "Task_State": 1,
     "Task_RepeatCycle": 2,
     "Task_DateTime": "2023-03-15 12:00:00",
     "Task_Week": 65,
     "Task_RepeatByte2": 0,
     "Task_RepeatByte3": 0,
     "Task_Mode": 1,
     "Task_ModeByte1": 4
    },{
     "Task_Number": 1,
     "Task_State": 0,
     "Task_RepeatCycle": 0,
     "Task_DateTime": "2023-03-16 18:00:00",
     "Task_Week": 0,
     "Task_RepeatByte2": 0,
     "Task_RepeatByte3": 0,
     "Task_Mode": 0,
     "Task_ModeByte1": 0
    }]
  }]
}